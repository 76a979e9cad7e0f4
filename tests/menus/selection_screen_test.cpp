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

INSTANTIATE_TEST_SUITE_P(
    Screens, SelectionStart,
    ::testing::Values(
        // Levels: a fresh install opens level 1 and stores it; the button goes from 8 on.
        StartCase{.screen = &level_screen,
                  .stored = std::nullopt,
                  .open = 1,
                  .button_shown = true,
                  .stored_after = 1,
                  .writes = 1},
        StartCase{
            .screen = &level_screen, .stored = 0, .open = 1, .button_shown = true, .stored_after = 1, .writes = 1},
        StartCase{
            .screen = &level_screen, .stored = -1, .open = 0, .button_shown = true, .stored_after = -1, .writes = 0},
        StartCase{
            .screen = &level_screen, .stored = 7, .open = 7, .button_shown = true, .stored_after = 7, .writes = 0},
        StartCase{
            .screen = &level_screen, .stored = 8, .open = 8, .button_shown = false, .stored_after = 8, .writes = 0},
        // Level 8 completed: all open, nothing left for a video to open, so no button.
        StartCase{
            .screen = &level_screen, .stored = 9, .open = 8, .button_shown = false, .stored_after = 9, .writes = 0},
        // Vehicles: 8 or more counts as all seven open and is written back as 7.
        StartCase{.screen = &car_screen,
                  .stored = std::nullopt,
                  .open = 1,
                  .button_shown = true,
                  .stored_after = 1,
                  .writes = 1},
        StartCase{
            .screen = &car_screen, .stored = -3, .open = 0, .button_shown = true, .stored_after = -3, .writes = 0},
        StartCase{.screen = &car_screen, .stored = 6, .open = 6, .button_shown = true, .stored_after = 6, .writes = 0},
        StartCase{.screen = &car_screen, .stored = 7, .open = 7, .button_shown = false, .stored_after = 7, .writes = 0},
        StartCase{.screen = &car_screen, .stored = 8, .open = 7, .button_shown = false, .stored_after = 7, .writes = 1},
        StartCase{
            .screen = &car_screen, .stored = 12, .open = 7, .button_shown = false, .stored_after = 7, .writes = 1},
        // Skies and weathers: only exactly 2 opens the second item; nothing is written.
        StartCase{.screen = &sky_screen,
                  .stored = std::nullopt,
                  .open = 1,
                  .button_shown = true,
                  .stored_after = 0,
                  .writes = 0},
        StartCase{.screen = &sky_screen, .stored = 1, .open = 1, .button_shown = true, .stored_after = 1, .writes = 0},
        StartCase{.screen = &sky_screen, .stored = 2, .open = 2, .button_shown = false, .stored_after = 2, .writes = 0},
        StartCase{.screen = &sky_screen, .stored = 3, .open = 1, .button_shown = true, .stored_after = 3, .writes = 0},
        StartCase{
            .screen = &weather_screen, .stored = 2, .open = 2, .button_shown = false, .stored_after = 2, .writes = 0},
        StartCase{.screen = &weather_screen,
                  .stored = -1,
                  .open = 1,
                  .button_shown = true,
                  .stored_after = -1,
                  .writes = 0}));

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
