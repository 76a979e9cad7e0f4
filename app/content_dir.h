#pragma once
#include <filesystem>

#include "platform/game_tables.h"

namespace sr {

// Where the game's content folder is, looked for in this order:
// - $SCHOOLRUN_CONTENT when set (a folder named there that is missing is an error, never
//   passed over, so a typo does not quietly load other content);
// - the folder installed with the game, ../share/schoolrun/content beside the executable's bin/;
// - the source tree's content/, for a program run from the build folder it was built in.
// When no place has it, prints every place it looked and why each was passed over, and
// throws CLI::RuntimeError(1), as the commands do after printing why they failed.
std::filesystem::path default_content_dir();

// Reads the game tables of a content folder and makes them the ones the game reads, for a
// command that needs them before (or without) the rest of the content. On a fault prints it,
// after the command's name, and throws CLI::RuntimeError(1).
const GameTables& load_game_tables_or_fail(const std::filesystem::path& content_dir, const char* command);

}  // namespace sr
