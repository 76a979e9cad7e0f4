// Every test program starts with the game's own tables installed, as the game has them once
// its content is read: tests that build their scenes in code read no content folder.
#include <stdexcept>
#include <vector>

#include "engine/scene_file/game_tables_file.h"

namespace {

const bool installed = [] {
    std::vector<sr::SceneFault> faults;
    sr::load_game_tables(std::string(SCHOOLRUN_SOURCE_DIR) + "/content", "content/game_tables.json", faults);
    if (!faults.empty()) throw std::runtime_error(sr::describe_faults(faults));
    return true;
}();

}  // namespace
