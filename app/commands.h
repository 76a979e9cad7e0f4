#pragma once
// The schoolrun commands, one file each (command_<name>.cpp). A command that fails throws
// CLI::RuntimeError with its exit code, after printing why.
namespace CLI {
class App;
}

namespace sr {

void add_check_command(CLI::App& app);
void add_script_command(CLI::App& app);
void add_store_command(CLI::App& app);
void add_autoplay_command(CLI::App& app);
void add_play_command(CLI::App& app);

}  // namespace sr
