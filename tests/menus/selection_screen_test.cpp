// The four selection screens: which items open for the stored unlock value, taps on locked and
// open items, play without a choice, and the back button's timing.
#include <gmock/gmock.h>

#include <optional>

#include "menus/level_selection.h"
#include "platform/timing.h"
#include "tests/menus/selection_scene.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

struct StartCase {
    const Screen* screen;
    std::optional<int> stored;  // nullopt: a fresh install, the key never written
    int open;
    bool button_shown;
    int stored_after;
    int writes;  // "store" events for the unlock key
};

std::ostream& operator<<(std::ostream& out, const StartCase& c) {
    return out << c.screen->cls << " with " << (c.stored ? std::to_string(*c.stored) : "nothing stored");
}

class SelectionStart : public SelectionFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SelectionStart, OpensItemsByTheStoredUnlockValue) {
    const StartCase& c = GetParam();
    register_screen(*c.screen);
    if (c.stored) engine.store().set(c.screen->unlock_key, *c.stored);

    open(*c.screen);

    EXPECT_EQ(open_items(*c.screen), first_open(c.open, c.screen->items));
    EXPECT_EQ(active("Canvas/Unlock"), c.button_shown);
    EXPECT_EQ(stored(c.screen->unlock_key), c.stored_after);
    EXPECT_EQ(count("store", {{"key", c.screen->unlock_key}}), c.writes);
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectionStart,
                         ::testing::Values(
                             // Levels: a fresh install opens level 1 and stores it; the button goes from 8 on.
                             StartCase{&level_screen, std::nullopt, 1, true, 1, 1},
                             StartCase{&level_screen, 0, 1, true, 1, 1}, StartCase{&level_screen, -1, 0, true, -1, 0},
                             StartCase{&level_screen, 7, 7, true, 7, 0}, StartCase{&level_screen, 8, 8, false, 8, 0},
                             // Level 8 completed: all open, nothing left for a video to open, so no button.
                             StartCase{&level_screen, 9, 8, false, 9, 0},
                             // Vehicles: 8 or more counts as all seven open and is written back as 7.
                             StartCase{&car_screen, std::nullopt, 1, true, 1, 1},
                             StartCase{&car_screen, -3, 0, true, -3, 0}, StartCase{&car_screen, 6, 6, true, 6, 0},
                             StartCase{&car_screen, 7, 7, false, 7, 0}, StartCase{&car_screen, 8, 7, false, 7, 1},
                             StartCase{&car_screen, 12, 7, false, 7, 1},
                             // Skies and weathers: only exactly 2 opens the second item; nothing is written.
                             StartCase{&sky_screen, std::nullopt, 1, true, 0, 0},
                             StartCase{&sky_screen, 1, 1, true, 1, 0}, StartCase{&sky_screen, 2, 2, false, 2, 0},
                             StartCase{&sky_screen, 3, 1, true, 3, 0}, StartCase{&weather_screen, 2, 2, false, 2, 0},
                             StartCase{&weather_screen, -1, 1, true, -1, 0}));

class SelectionScreens : public SelectionFixture, public ::testing::WithParamInterface<const Screen*> {
protected:
    const Screen& s() { return *GetParam(); }
};

TEST_P(SelectionScreens, TapOnALockedItemChangesNothing) {
    register_screen(s());
    open(s());
    engine.trace().clear_recording();

    engine.click(engine.find(item_path(2)));
    engine.run_frame();

    EXPECT_EQ(count("one_shot"), 0);
    EXPECT_EQ(count("color"), 0);
    EXPECT_EQ(count("store"), 0);
    EXPECT_EQ(count("load"), 0);
    EXPECT_FALSE(active("Canvas/Loading"));
    EXPECT_EQ(engine.active_scene_name(), s().scene);
}

TEST_P(SelectionScreens, TapOnAnOpenItemChoosesItAndLeaves) {
    register_screen(s());
    engine.store().set(s().unlock_key, s().all_open);
    open(s());

    engine.click(engine.find(item_path(2)));

    EXPECT_EQ(count("one_shot", {{"path", "Main Camera"}, {"clip", "click"}}), 1);
    EXPECT_EQ(item_color(1), (Color{1, 1, 1, 1}));
    EXPECT_EQ(item_color(2), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(stored(s().choice_key), 2);
    EXPECT_TRUE(active("Canvas/Loading"));
    EXPECT_EQ(count("load", {{"name", s().next}, {"how", "plain"}}), 1);
    EXPECT_EQ(count("host_call", {{"method", "InsertScreen"}}), 1);
    engine.run_frame();
    EXPECT_EQ(engine.active_scene_name(), s().next);
}

// A tap's steps in order: the click, the last choice back to white and the new one grey, then
// the loading image, the stored choice, the load, and only then the advert. The first tap of a
// visit counts item 1 as the last choice, also when item 1 is the one tapped.
TEST_P(SelectionScreens, ATapTakesItsStepsInOrder) {
    register_screen(s());
    engine.store().set(s().unlock_key, s().all_open);
    auto tap_steps = [&](int no, int last) {
        return std::vector<std::string>{"one_shot Main Camera click",
                                        "color " + item_path(last) + " 1 1 1 1",
                                        "color " + item_path(no) + " 0.5 0.5 0.5 1",
                                        "active Canvas/Loading true",
                                        "store " + std::string(s().choice_key) + " " + std::to_string(no),
                                        "load " + std::string(s().next) + " plain",
                                        "host_call InsertScreen []"};
    };
    const auto seen = [&] {
        return trace_query::steps(engine.trace(), 0, {"one_shot", "color", "active", "store", "load", "host_call"});
    };
    open(s());
    engine.trace().clear_recording();
    engine.click(engine.find(item_path(1)));
    EXPECT_THAT(seen(), ::testing::ElementsAreArray(tap_steps(1, 1)));
    EXPECT_EQ(item_color(1), (Color{0.5f, 0.5f, 0.5f, 1}));

    engine.run_frame();  // the tap's load
    open(s());
    engine.click(engine.find(item_path(2)));
    engine.trace().clear_recording();
    engine.click(engine.find(item_path(1)));  // a second tap before the scene goes
    EXPECT_THAT(seen(), ::testing::ElementsAreArray(tap_steps(1, 2)));
}

// The no-video dialogue's OK closes it; the plain sound handler only clicks.
TEST_P(SelectionScreens, OkClosesTheNoVideoDialogueAndSoundsClicks) {
    register_screen(s());
    open(s());
    ASSERT_TRUE(active("Canvas/NoVideo"));
    engine.trace().clear_recording();
    engine.call_method(engine.find("Screen"), s().cls, "ok");
    engine.call_method(engine.find("Screen"), s().cls, "sounds");
    EXPECT_THAT(trace_query::steps(engine.trace()),
                ::testing::ElementsAre("active Canvas/NoVideo false", "one_shot Main Camera click"));
}

TEST_P(SelectionScreens, PlayWithoutAChoiceDoesNothing) {
    register_screen(s());
    open(s());

    engine.call_method(engine.find("Screen"), s().cls, "OnPlay");
    engine.run_frame();

    EXPECT_EQ(stored(s().choice_key), 0);
    EXPECT_EQ(count("load"), 0);
    EXPECT_EQ(count("host_call"), 0);
    EXPECT_FALSE(active("Canvas/Loading"));
}

// Arriving from a paused level (time scale 0) must not hold the back button's delays.
TEST_P(SelectionScreens, BackAnimatesThenShowsLoadingAfterOneSecondAndLeavesAfterTwo) {
    register_screen(s());
    set_time_scale(0.0f);
    open(s());
    EXPECT_EQ(time_scale(), 1.0f);

    engine.click(engine.find("Canvas/Back"));
    EXPECT_EQ(count("clip", {{"path", "Canvas/Back"}, {"clip", "BackAnim"}}), 1);

    engine.run_frames(59);
    EXPECT_FALSE(active("Canvas/Loading"));
    engine.run_frame();
    EXPECT_TRUE(active("Canvas/Loading"));
    engine.run_frames(59);
    EXPECT_EQ(engine.active_scene_name(), s().scene);
    engine.run_frame();
    EXPECT_EQ(engine.active_scene_name(), s().back);
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectionScreens,
                         ::testing::Values(&level_screen, &car_screen, &sky_screen, &weather_screen),
                         [](const auto& param_info) { return screen_name(*param_info.param); });

// A button whose number names no item is a scene fault, reported with the handler's name.
TEST_F(SelectionFixture, ItemNumberThatNamesNoItemIsAnError) {
    register_screen(level_screen);
    engine.store().set("UnlockLevels", 8);
    open(level_screen);
    struct Bad {
        const char* arg;
        const char* message;
    };
    for (Bad bad : {Bad{"9", "LevelSelection.OnLevelSelect: there is no item 9 (the list holds 8)"},
                    Bad{"0", "LevelSelection.OnLevelSelect: there is no item 0 (the list holds 8)"},
                    Bad{"two", "LevelSelection.OnLevelSelect: the argument \"two\" is not a whole number"}}) {
        const std::string button_name = std::string("Bad") + bad.arg;
        Ref<GameObject> button = make(button_name);
        bind(button, engine.find("Screen"), "LevelSelection", "OnLevelSelect", bad.arg);
        engine.click(button);
        const std::string where = "Screen: LevelSelection.OnLevelSelect (button " + button_name + "): ";
        EXPECT_EQ(count("error", {{"text", where + bad.message}}), 1) << bad.arg;
    }
    EXPECT_EQ(count("store", {{"key", "LevelNo"}}), 0);
    EXPECT_EQ(count("load"), 0);
}

}  // namespace
}  // namespace sr::tests
