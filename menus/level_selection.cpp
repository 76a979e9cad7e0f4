#include "menus/level_selection.h"

#include "menus/store_keys.h"
#include "platform/game_tables.h"

namespace sr {

namespace {
// The button goes from a count of the last level on, not only at exactly that: a player who
// finished the last level (one more) would otherwise be offered a video that opens nothing.
const SelectionRules level_rules{
    .class_name = "LevelSelection",
    .select_handler = "OnLevelSelect",
    .unlock_key = store_key::unlock_levels,
    .unlock = SelectionRules::Unlock::Count,
    .top = [] { return game_tables().level_count(); },
    .write_back_top = false,
    .choice_key = store_key::level_no,
    .next_scene = "CarSelect",
    .back_scene = "Main_Menu",
};
}  // namespace

LevelSelection::LevelSelection() : SelectionScreen(level_rules) {}

void LevelSelection::describe(Describe<LevelSelection>& d) {
    describe_screen(d, "Level", &LevelSelection::Level, "levelunlockButton", &LevelSelection::levelunlockButton,
                    [] { return game_tables().level_count(); });
    d.field("locks", &LevelSelection::locks)
        .optional("locks")
        .field("NormelImg", &LevelSelection::NormelImg)
        .optional("NormelImg")
        .method("OnLevelSelect", &LevelSelection::OnLevelSelect);
}

}  // namespace sr
