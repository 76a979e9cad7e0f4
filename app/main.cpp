// schoolrun: the game and its tools. Each command lives in its own file (see commands.h).
#include <CLI/CLI.hpp>
#include <iostream>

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
    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        // A command's own failure: it printed why and chose the code.
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        // Help asked for is a success; every mistake on the command line is a usage error.
        return app.exit(e) == 0 ? 0 : 2;
    } catch (const std::exception& e) {
        // Whatever a command did not foresee ends in a message, never in an abort.
        std::cerr << "schoolrun: " << e.what() << "\n";
        return 1;
    }
    // What a command printed is its result: a full disk or a closed pipe must not pass for success.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "schoolrun: the standard output could not be written in full (a full disk or a closed pipe)\n";
        return 1;
    }
    return 0;
}
