// The settings dialog of the real scenes: opened from the main menu and the pause dialog, each
// row stepping its setting in the store and saying where it stands, kept in the store file
// for the next run, and the control scheme setting starting the level on that scheme; the
// first-run hint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/components.h"
#include "engine/store/progress_store.h"
#include "engine/world.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scene_helpers/own_keys.h"
#include "tests/content/content_fixture.h"

namespace sr::tests {
namespace {

namespace fs = std::filesystem;

// Works the settings through the real buttons and checks both ends: the value in the store and the
// words on the screen. Clicks go through a helper that refuses a button which is not active, then
// runs a frame so the handler's effect can be seen. Where a level's start depends on a setting,
// the setting is stored before the scene opens. Persistence is checked by a second Content that is
// given the first one's store file.
std::string caption(Engine& e, const std::string& row) {
    return e.find("Canvas/Settings/" + row + "/Caption")->find_component<Text>()->text();
}

// ASSERT_TRUE ends this helper, not the calling test, which goes on to its own checks after a
// failed click.
void click(Engine& e, const std::string& path) {
    Ref<GameObject> button = e.find(path);
    ASSERT_TRUE(button && button->active_in_hierarchy()) << path;
    e.click(button);
    e.run_frame();
}

TEST(Settings, MainMenuDialogStepsEachSettingAndSaysWhereItStands) {
    Content c;
    Engine& e = c.engine;
    e.open_scene("Main_Menu");
    e.run_frames(2);
    EXPECT_FALSE(e.find("Canvas/Settings")->active_self());
    click(e, "Canvas/SettingsButton");
    ASSERT_TRUE(e.find("Canvas/Settings")->active_self());
    EXPECT_EQ(caption(e, "Music"), "音乐 Music: 开 On");
    EXPECT_EQ(caption(e, "Camera"), "视角 Camera: 车头朝上 Heading-up");
    EXPECT_EQ(caption(e, "Adverts"), "插屏广告 Adverts: 限量 Capped");

    struct Step {
        const char* row;
        std::string_view key;
        int value;
        const char* shown;
    } steps[] = {
        {"Music", own_keys::music_off, 1, "音乐 Music: 关 Off"},
        {"Music", own_keys::music_off, 0, "音乐 Music: 开 On"},
        {"Sounds", own_keys::sounds_off, 1, "音效 Sounds: 关 Off"},
        {"Camera", own_keys::north_up, 1, "视角 Camera: 北朝上 North-up"},
        {"Controls", own_keys::controls, 1, "起始操控 Start with: 倾斜 Tilt"},
        {"Controls", own_keys::controls, 2, "起始操控 Start with: 方向盘 Wheel"},
        {"Controls", own_keys::controls, 0, "起始操控 Start with: 方向键 Arrows"},
        {"Adverts", own_keys::adverts_off, 1, "插屏广告 Adverts: 无 None"},
    };
    // The steps build on each other in one store: Music goes to 1 and back to 0, Controls goes to
    // 1, 2 and round to 0. The off keys are inverted, so 0 means the setting is on.
    for (const auto& s : steps) {
        click(e, std::string("Canvas/Settings/") + s.row);
        EXPECT_EQ(e.store().get(s.key), s.value) << s.row;
        EXPECT_EQ(caption(e, s.row), s.shown);
    }
    click(e, "Canvas/Settings/Close");
    EXPECT_FALSE(e.find("Canvas/Settings")->active_self());
}

TEST(Settings, SavedInTheStoreFileAndShownAgainFromThePauseDialog) {
    // The process id keeps test processes that run at once apart; anything an earlier run left
    // under the same id is removed first.
    fs::path dir = fs::temp_directory_path() / ("schoolrun-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string file = (dir / "progress.db").string();
    {
        // The block ends the first engine before the file is opened again, so what the second one
        // shows has come from the file.
        Content c;
        c.engine.store().open(file);
        c.engine.open_scene("Main_Menu");
        c.engine.run_frames(2);
        click(c.engine, "Canvas/SettingsButton");
        click(c.engine, "Canvas/Settings/Sounds");
        click(c.engine, "Canvas/Settings/Camera");
    }
    Content c;
    Engine& e = c.engine;
    e.store().open(file);
    e.store().set("LevelNo", 2);
    e.store().set("CarNo", 7);
    e.open_scene("Zorv City");
    e.run_frames(2);
    click(e, "Canvas/HUD/PauseButton");
    // The dialog's button must be active when click looks for it, hence the wait of 70 frames.
    e.run_frames(70);
    click(e, "Canvas/PauseDialog/Settings");
    EXPECT_EQ(caption(e, "Sounds"), "音效 Sounds: 关 Off");
    EXPECT_EQ(caption(e, "Camera"), "视角 Camera: 北朝上 North-up");
    // Music was not touched and still shows its default beside the two saved changes.
    EXPECT_EQ(caption(e, "Music"), "音乐 Music: 开 On");
    click(e, "Canvas/Settings/Camera");
    EXPECT_EQ(e.store().get(own_keys::north_up), 0) << "the dialog works while the game is paused";
    fs::remove_all(dir);
}

// Setting and scheme share the numbers 0 to 2, and the icon is one scheme ahead: on scheme 0 it is
// the tilt icon. A setting out of range, 9 here, starts on scheme 0.
TEST(Settings, LevelsStartOnTheChosenControlScheme) {
    struct Case {
        int vehicle, setting, scheme;
        const char* icon;  // the HUD button's icon for the next press
    } cases[] = {{7, 0, 0, "TiltIcon"},   {7, 1, 1, "SteeringIcon"}, {7, 2, 2, "ArrowsIcon"},
                 {4, 2, 2, "ArrowsIcon"}, {4, 1, 1, "SteeringIcon"}, {7, 9, 0, "TiltIcon"}};
    for (const auto& k : cases) {
        Content c;
        Engine& e = c.engine;
        e.store().set("LevelNo", 1);
        e.store().set("CarNo", k.vehicle);
        e.store().set(own_keys::controls, k.setting);
        e.open_scene("Zorv City");
        e.run_frames(3);
        // Set by the visit below to the last active one found; it stays null if there is none,
        // which the assert catches.
        OnScreenControls* controls = nullptr;
        e.world().for_each_active<OnScreenControls>([&](OnScreenControls& o) { controls = &o; });
        ASSERT_TRUE(controls);
        EXPECT_EQ(controls->scheme(), k.scheme) << "vehicle " << k.vehicle << ", setting " << k.setting;
        EXPECT_TRUE(e.find(std::string("Canvas/HUD/ControlButton/") + k.icon)->active_self()) << k.icon;
    }
}

// Dismissing the hint ends it, showing it does not: level 3 shows it, level 1 shows it again, and
// once GotIt has set hints_seen, levels 1 and 2 open without it.
TEST(FirstRunHint, ShowsTheSchemeInUseOnTheFirstLevelAndNeverAgainOnceDismissed) {
    Content c;
    Engine& e = c.engine;
    auto open_level = [&](int level) {
        e.store().set("LevelNo", level);
        e.store().set("CarNo", 7);
        e.open_scene("Zorv City");
        e.run_frames(3);
    };
    auto line = [&] { return e.find("Canvas/FirstRunHint/Line")->find_component<Text>()->text(); };
    e.store().set(own_keys::controls, 2);
    open_level(3);
    ASSERT_TRUE(e.find("Canvas/FirstRunHint")->active_self()) << "the first level played, whichever it is";
    EXPECT_NE(line().find("Drag the wheel to steer"), std::string::npos) << line();
    EXPECT_NE(line().find("drive to marker 1"), std::string::npos) << line();
    click(e, "Canvas/HUD/ControlButton");  // on to the arrows
    // The line follows the scheme while the level runs, without the scene being opened again.
    EXPECT_NE(line().find("Steer with the arrow buttons"), std::string::npos) << line();

    open_level(1);
    ASSERT_TRUE(e.find("Canvas/FirstRunHint")->active_self()) << "until it is dismissed";
    click(e, "Canvas/FirstRunHint/GotIt");
    EXPECT_FALSE(e.find("Canvas/FirstRunHint")->active_self());
    EXPECT_EQ(e.store().get(own_keys::hints_seen), 1);
    for (int level : {1, 2}) {
        open_level(level);
        EXPECT_FALSE(e.find("Canvas/FirstRunHint")->active_self()) << "level " << level;
    }
}

}  // namespace
}  // namespace sr::tests
