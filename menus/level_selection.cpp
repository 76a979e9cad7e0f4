#include "menus/level_selection.h"

#include "menus/store_keys.h"

namespace sr {

namespace {
// The button goes from a count of 8 on, not only at exactly 8: a player who finished level 8
// (count 9) would otherwise be offered a video that opens nothing.
const SelectionRules level_rules{
    .class_name = "LevelSelection",
    .select_handler = "OnLevelSelect",
    .unlock_key = store_key::unlock_levels,
    .unlock = SelectionRules::Unlock::Count,
    .top = 8,
    .write_back_top = false,
    .choice_key = store_key::level_no,
    .next_scene = "CarSelect",
    .back_scene = "Main_Menu",
};
}  // namespace

LevelSelection::LevelSelection() : SelectionScreen(level_rules) {}

void LevelSelection::describe(Describe<LevelSelection>& d) {
    describe_screen(d, "Level", &LevelSelection::Level, "levelunlockButton", &LevelSelection::levelunlockButton, 8);
    d.field("locks", &LevelSelection::locks)
        .optional("locks")
        .field("NormelImg", &LevelSelection::NormelImg)
        .optional("NormelImg")
        .method("OnLevelSelect", &LevelSelection::OnLevelSelect);
}

}  // namespace sr
