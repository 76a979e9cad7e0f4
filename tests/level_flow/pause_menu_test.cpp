// The pause menu: PauseButton picks the chosen mode's level manager, which pauses, resumes,
// restarts, goes on or goes home; every press is followed by an interstitial.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "menus/store_keys.h"
#include "platform/audio.h"
#include "platform/timing.h"
#include "platform/ui.h"
#include "tests/level_flow/level_scene.h"

namespace sr::tests {
namespace {

struct Mode {
    int car_no;
    const char* manager;  // the level manager that must answer
};
// 7 has to equal store_key::bus_car_no(), because open_mode decides by that comparison which
// manager is active. 3 and 0 cover other car numbers, and both must end at CarLevel.
constexpr Mode modes[] = {{7, "BusLevel"}, {3, "CarLevel"}, {0, "CarLevel"}};

// The active manager is made to match the stored car number, so that a press reaches one that is
// running. The single frame lets the manager set the time scale to 1 first; otherwise that step
// would undo a freeze made by the test. Level 0 is written here as a real 0, not left out as a
// missing key.
EnginePtr open_mode(Mode mode, int level = 2) {
    auto e = make_engine(in_mode(mode.car_no == store_key::bus_car_no()));
    e->store().set(store_key::car_no, mode.car_no);
    e->store().set(store_key::level_no, level);
    e->open_scene("Zorv City");
    e->run_frame();
    return e;
}

// The call goes through PauseButton and not straight to a manager, so its choice between the two
// is part of every test here.
void press(Engine& e, const char* method) { e.call_method(e.find("PauseMenu"), "PauseButton", method); }
bool on(Engine& e, const char* path) { return e.find(path)->active_self(); }
float fuel(Engine& e) { return e.find("Canvas/FuelBar")->get_component<Image>()->fill_amount(); }

// Time runs on for one more second after the press: the scale is still 1 after 59 frames and 0 at
// the 60th. The drain therefore needs a stop of its own, which the unchanged gauge shows.
TEST(Pause, DialogSoundAndDrainStopComeAtOnceTheFreezeOneSecondLater) {
    for (Mode mode : modes) {
        SCOPED_TRACE(mode.car_no);
        auto e = open_mode(mode);
        press(*e, "Pause");
        EXPECT_TRUE(on(*e, "Canvas/PauseBox"));
        EXPECT_TRUE(on(*e, "Canvas/Backdrop"));
        EXPECT_EQ(count_events(*e, "clip", {{"path", "Canvas/PauseBox"}, {"clip", "ResumeDilougeAnim"}}), 1);
        EXPECT_EQ(count_events(*e, "one_shot", {{"path", mode.manager}, {"clip", "pause"}}), 1);
        EXPECT_FALSE(e->find("ZorvCamera")->get_component<AudioSource>()->enabled());
        EXPECT_EQ(count_events(*e, "host_call", {{"method", "InsertScreen"}}), 1);
        const float fill = fuel(*e);
        e->run_frames(59);
        EXPECT_EQ(fuel(*e), fill);
        EXPECT_EQ(time_scale(), 1.0f);
        EXPECT_FALSE(on(*e, "Canvas/UI_Hide"));
        e->run_frame();
        EXPECT_EQ(time_scale(), 0.0f);
        EXPECT_TRUE(on(*e, "Canvas/UI_Hide"));
    }
}

// 80 frames take the game past the freeze at 60, so Resume starts from scale 0. The gauge must
// fall again during the next 59 frames while the camera stays muted until the 60th. The
// interstitial count is 2 because the pause asked for one as well.
TEST(Pause, ResumeLetsTimeRunAtOnceAndTheSoundComesBackASecondLater) {
    auto e = open_mode(modes[0]);
    press(*e, "Pause");
    e->run_frames(80);
    press(*e, "Resume");
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(on(*e, "Canvas/PauseBox"));
    EXPECT_FALSE(on(*e, "Canvas/Backdrop"));
    EXPECT_FALSE(on(*e, "Canvas/UI_Hide"));
    EXPECT_EQ(count_events(*e, "one_shot", {{"path", "BusLevel"}, {"clip", "button"}}), 1);
    EXPECT_EQ(count_events(*e, "host_call", {{"method", "InsertScreen"}}), 2);
    const float fill = fuel(*e);
    e->run_frames(59);
    EXPECT_LT(fuel(*e), fill);
    EXPECT_FALSE(e->find("ZorvCamera")->get_component<AudioSource>()->enabled());
    e->run_frame();
    EXPECT_TRUE(e->find("ZorvCamera")->get_component<AudioSource>()->enabled());
}

// The freeze is due 60 frames after Pause and Resume comes at 30. If it were still pending it
// would strike 30 frames later, well within the 200 that are run.
TEST(Pause, AResumeWithinTheFirstSecondCancelsThePendingFreeze) {
    auto e = open_mode(modes[0]);
    press(*e, "Pause");
    e->run_frames(30);
    press(*e, "Resume");
    e->run_frames(200);
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(on(*e, "Canvas/UI_Hide"));
    EXPECT_FALSE(on(*e, "Canvas/PauseBox"));
}

// Next adds one to the stored level and starts over at 1 when the result would leave the range: 7
// gives 8, while 8, 9 and 10 give 1. Restart and MainMenu must leave the number as it is.
TEST(PauseMenu, RestartNextAndMainMenuLoadTheirSceneThenAskForAnInterstitial) {
    struct Case {
        const char* method;
        int level_before, level_after;
        const char* scene;
    };
    const Case cases[] = {
        {.method = "Restart", .level_before = 3, .level_after = 3, .scene = "Zorv City"},
        {.method = "Next", .level_before = 7, .level_after = 8, .scene = "Zorv City"},
        {.method = "Next", .level_before = 8, .level_after = 1, .scene = "Zorv City"},
        {.method = "Next", .level_before = 0, .level_after = 1, .scene = "Zorv City"},
        {.method = "Next", .level_before = 9, .level_after = 1, .scene = "Zorv City"},
        {.method = "Next", .level_before = 10, .level_after = 1, .scene = "Zorv City"},
        {.method = "MainMenu", .level_before = 4, .level_after = 4, .scene = "Main_Menu"},
    };
    // One bus and one car mode are enough here, as the pause test already covers car number 0.
    for (Mode mode : {modes[0], modes[1]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.method << " from level " << c.level_before << ", car " << mode.car_no);
            auto e = open_mode(mode, c.level_before);
            set_time_scale(0.0f);  // pressed from the frozen pause screen
            press(*e, c.method);
            EXPECT_EQ(e->store().get(store_key::level_no), c.level_after);
            EXPECT_EQ(count_events(*e, "one_shot", {{"path", mode.manager}, {"clip", "button"}}), 1);
            const int load = first_event(*e, "load", {{"name", c.scene}});
            const int advert = first_event(*e, "host_call", {{"method", "InsertScreen"}});
            // first_event gives -1 for a missing event, and any recorded advert would count as
            // later than that, so the load must be found before the order means anything.
            ASSERT_GE(load, 0);
            EXPECT_GT(advert, load);
            // Only the main menu lets time run; the reloaded level does that itself.
            EXPECT_EQ(time_scale(), std::string(c.method) == "MainMenu" ? 1.0f : 0.0f);
            // The press only asks for the load; the new scene is the active one after the next
            // frame.
            e->run_frame();
            EXPECT_EQ(e->active_scene_name(), c.scene);
        }
    }
}

// The first frame carries out the load and sets up level 8 from the number that Next stored. The
// overlay is off because the scene is built anew. The second frame gives the new manager its first
// turn, after which time must be running.
TEST(PauseMenu, TheReloadedLevelIsTheStoredOne) {
    auto e = open_mode(modes[0], 7);
    press(*e, "Next");
    e->run_frame();
    EXPECT_TRUE(on(*e, "Levels/L8"));
    EXPECT_FALSE(on(*e, "Canvas/UI_Hide"));
    e->run_frame();
    EXPECT_EQ(time_scale(), 1.0f);
}

}  // namespace
}  // namespace sr::tests
