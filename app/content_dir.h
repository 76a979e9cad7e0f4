#pragma once
#include <filesystem>

namespace sr {

// Where the game's content folder is: $SCHOOLRUN_CONTENT when set, else the content/ folder
// of the source tree the program was built from.
std::filesystem::path default_content_dir();

}  // namespace sr
