// schoolrun: the game and its tools. Each command lives in its own file (see commands.h).
#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "app/version.h"

int main(int argc, char** argv) {
    CLI::App app{"School Run: drive the school bus through the city."};
    app.set_version_flag("--version", sr::version_text());
    app.require_subcommand(1);
    sr::add_check_command(app);
    sr::add_script_command(app);
    sr::add_store_command(app);
    sr::add_autoplay_command(app);
    sr::add_play_command(app);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
