/*
 * Forwards each press of the pause menu to one of two level managers and then requests an advert.
 * The manager is looked up again for every press, so nothing is cached here and a changed vehicle
 * choice counts from the next press on.
 */
#include "level_flow/pause_button.h"

#include "ads/android_tool.h"
#include "level_flow/level_manage.h"
#include "menus/store_keys.h"

namespace sr {

LevelManage& PauseButton::level_manager() const {
    const bool bus = store_key::bus_chosen();
    // Both references are used unchecked, so each must be set and carry a LevelManage; describe()
    // declares that need for both, because the mode is known only at the press.
    return *(bus ? BusLevel : CarLevel)->get_component<LevelManage>();
}

// The advert request follows the press, also when the press has just asked for a scene load.
void PauseButton::Pause() {
    level_manager().Pause();
    AndroidTool::single().InsertFunc();
}

void PauseButton::Resume() {
    level_manager().Resume();
    AndroidTool::single().InsertFunc();
}

void PauseButton::MainMenu() {
    level_manager().MainMenu();
    AndroidTool::single().InsertFunc();
}

void PauseButton::Restart() {
    level_manager().Restart();
    AndroidTool::single().InsertFunc();
}

void PauseButton::Next() {
    level_manager().Next();
    AndroidTool::single().InsertFunc();
}

void PauseButton::describe(Describe<PauseButton>& d) {
    d.field("BusLevel", &PauseButton::BusLevel)
        .field("CarLevel", &PauseButton::CarLevel)
        .method("Pause", &PauseButton::Pause)
        .method("Resume", &PauseButton::Resume)
        .method("MainMenu", &PauseButton::MainMenu)
        .method("Restart", &PauseButton::Restart)
        .method("Next", &PauseButton::Next)
        .need(field("BusLevel").component<LevelManage>())
        .need(field("CarLevel").component<LevelManage>());
}

}  // namespace sr
