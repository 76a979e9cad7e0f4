// The level manager: set-up by stored level number, the typed objective, failure, completion.
#include "level_flow/level_manage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "level_flow/image_timer.h"
#include "menus/store_keys.h"
#include "platform/audio.h"
#include "platform/game_tables.h"
#include "platform/timing.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "tests/level_flow/level_scene.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

// Each of these characters takes three bytes in UTF-8, so the prefixes expected below also show
// that the typewriter steps by characters and not by bytes. At six frames a character this text
// needs 60 frames and the next one 150, which is where the frame counts of the typing tests come
// from.
const std::string level3_text = "把孩子送到不同的学校";                                // 10 characters
const std::string level4_text = "从公共汽车站接孩子，给油箱加油，然后把他们送到学校";  // 25 characters

// Level 0 stands for a store in which the key was never written. The number has to be stored
// before the scene opens, because the level is set up during that call: the set-up test looks at
// the result without running a frame.
EnginePtr open_level(int level, LevelSceneOptions options = {}) {
    auto e = make_engine(std::move(options));
    if (level != 0) e->store().set(store_key::level_no, level);
    e->open_scene("Zorv City");
    return e;
}

// The lookup is dereferenced unchecked, so the path must name an existing object that carries the
// component. The default suits bus mode, where BusLevel is the active manager.
LevelManage& manager(Engine& e, const char* path = "BusLevel") { return *e.find(path)->get_component<LevelManage>(); }
std::string message(Engine& e) { return e.find("Canvas/MessageText")->get_component<Text>()->text(); }
bool on(Engine& e, const char* path) { return e.find(path)->active_self(); }
float fuel(Engine& e) { return e.find("Canvas/FuelBar")->get_component<Image>()->fill_amount(); }

TEST(LevelSetUp, EachStoredLevelPlacesTheVehicleTypesItsObjectiveAndSwitchesItsLevelOn) {
    for (int level = 1; level <= sr::game_tables().level_count(); ++level) {
        SCOPED_TRACE(level);
        auto e = open_level(level);
        Ref<GameObject> bus = e->find("Bus");
        EXPECT_EQ(bus->position(), start_position(level));
        // The yaw comes back out of a quaternion and is rounded on the way, hence the tolerance.
        EXPECT_NEAR(bus->rotation().yaw(), start_yaw(level), 1e-3);
        EXPECT_EQ(e->find("ZorvCamera")->get_component<ChaseCamera>()->target(), bus);
        // Every level object is checked and not just the chosen one, since a second one left on
        // would put two levels into the world at once.
        for (int n = 1; n <= sr::game_tables().level_count(); ++n)
            EXPECT_EQ(on(*e, ("Levels/L" + std::to_string(n)).c_str()), n == level) << "level object " << n;
        EXPECT_TRUE(on(*e, "Canvas/MessageBox"));
        EXPECT_TRUE(on(*e, "Canvas/Mask"));
        EXPECT_EQ(manager(*e).uservalue, level);
    }
}

TEST(LevelSetUp, ALevelNumberOutsideOneToEightSetsUpNothing) {
    // 0 reaches the manager as a missing key, 9 is one past the last level and -1 lies below the
    // first.
    for (int level : {0, 9, -1}) {
        SCOPED_TRACE(level);
        auto e = open_level(level, with_text("authored"));
        // Half a second would be enough for five characters, so an unchanged text shows that
        // typing never started.
        e->run_frames(30);
        EXPECT_EQ(e->find("Bus")->position(), Vec3{});
        for (int n = 1; n <= sr::game_tables().level_count(); ++n)
            EXPECT_FALSE(on(*e, ("Levels/L" + std::to_string(n)).c_str()));
        EXPECT_FALSE(on(*e, "Canvas/MessageBox"));
        EXPECT_EQ(message(*e), "authored");
        EXPECT_FALSE(e->find("ZorvCamera")->get_component<ChaseCamera>()->target());
    }
}

// At 60 frames a second a character is due every sixth frame: nothing after 5, the first at 6, the
// second at 12, the ninth at 54 and still the last at 59, the tenth at 60.
TEST(Typewriter, TypesOneCharacterEveryTenthOfASecondEachAfterItsClick) {
    auto e = open_level(3);
    e->run_frames(5);
    EXPECT_EQ(message(*e), "");
    // The mark leaves out the events of the set-up and of the first five frames, so the exact list
    // below covers the sixth frame alone.
    const std::size_t from = trace_query::mark(e->trace());
    e->run_frame();  // 0.1 s of real time
    EXPECT_EQ(message(*e), "把");
    // The click sounds as the character appears, click first.
    EXPECT_THAT(trace_query::steps(e->trace(), from, {"one_shot", "text"}),
                ::testing::ElementsAre("one_shot Canvas/MessageBox type", "text Canvas/MessageText 把"));
    EXPECT_EQ(count_events(*e, "one_shot", {{"path", "Canvas/MessageBox"}, {"clip", "type"}}), 1);
    e->run_frames(6);
    EXPECT_EQ(message(*e), "把孩");
    e->run_frames(47);  // 59 frames: the tenth character is still to come
    EXPECT_EQ(message(*e), "把孩子送到不同的学");
    e->run_frame();
    EXPECT_EQ(message(*e), level3_text);
    EXPECT_EQ(count_events(*e, "one_shot", {{"path", "Canvas/MessageBox"}, {"clip", "type"}}), 10);
    // Another second would bring ten more clicks if typing did not stop at the last character. The
    // filter below names no path, so a click from any object would count.
    e->run_frames(60);
    EXPECT_EQ(count_events(*e, "one_shot", {{"clip", "type"}}), 10);
}

// Typing runs on real time, so the text fills up while the game is frozen. The frame before the
// freeze counts too: 1 + 149 = 150 frames for 25 characters.
TEST(Typewriter, KeepsTypingWhileTimeStandsStillAndAppendsToTheAuthoredText) {
    auto e = open_level(4, with_text("> "));
    e->run_frame();  // the manager lets time run before its first frame
    set_time_scale(0.0f);
    e->run_frames(149);
    EXPECT_EQ(message(*e), "> " + level4_text);
    EXPECT_EQ(time_scale(), 0.0f);
}

// Confirming plays the closing clip at once and hides the box and mask 60 frames later, but it
// does not stop the typing. By then 12 + 59 + 1 = 72 frames are used up, which leaves 78 until the
// last character.
TEST(Typewriter, ConfirmingEarlyClosesTheBoxAfterASecondWhileTheHiddenTextGoesOnGrowing) {
    auto e = open_level(4);
    e->run_frames(12);
    e->call_method(e->find("BusLevel"), "LevelManage", "Message_ok");
    EXPECT_EQ(count_events(*e, "clip", {{"path", "Canvas/MessageBack"}, {"clip", "BackAnim"}}), 1);
    e->run_frames(59);
    EXPECT_TRUE(on(*e, "Canvas/MessageBox"));
    e->run_frame();
    EXPECT_FALSE(on(*e, "Canvas/MessageBox"));
    EXPECT_FALSE(on(*e, "Canvas/Mask"));
    e->run_frames(150 - 72);
    EXPECT_EQ(message(*e), level4_text);
}

// The dialog, the backdrop, the muted camera and the sound are there as soon as the call returns.
// The freeze is a delayed step, still absent after 119 frames and present at 120.
TEST(LevelFailure, ShowsTheDialogMutesAndFreezesTwoSecondsLater) {
    auto e = open_level(1);
    e->run_frame();
    manager(*e).LevelField();
    EXPECT_TRUE(on(*e, "Canvas/Fail"));
    EXPECT_TRUE(on(*e, "Canvas/Backdrop"));
    EXPECT_FALSE(e->find("ZorvCamera")->get_component<AudioSource>()->enabled());
    EXPECT_EQ(count_events(*e, "one_shot", {{"path", "BusLevel"}, {"clip", "fail"}}), 1);
    e->run_frames(119);
    EXPECT_FALSE(on(*e, "Canvas/UI_Hide"));
    EXPECT_EQ(time_scale(), 1.0f);
    e->run_frame();
    EXPECT_TRUE(on(*e, "Canvas/UI_Hide"));
    EXPECT_EQ(time_scale(), 0.0f);
}

// Each call plays the sound and starts a two-second wait of its own. The first wait ends 30 + 90 =
// 120 frames after its call; time must then be set running by hand, because the second wait still
// needs 30 frames of game time.
TEST(LevelFailure, TwoCallsRunTheWholeSequenceTwice) {
    auto e = open_level(1);
    e->run_frame();
    manager(*e).LevelField();
    e->run_frames(30);
    manager(*e).LevelField();
    EXPECT_EQ(count_events(*e, "one_shot", {{"clip", "fail"}}), 2);
    e->run_frames(90);
    EXPECT_EQ(time_scale(), 0.0f);  // the first freeze
    set_time_scale(1.0f);
    e->run_frames(29);
    EXPECT_EQ(time_scale(), 1.0f);
    e->run_frame();  // the second, 2 s of game time after the second call
    EXPECT_EQ(time_scale(), 0.0f);
}

// The wait is counted in game time, unlike the typing: 300 frames at scale 0 add nothing to it,
// and the full 120 are still needed afterwards.
TEST(LevelFailure, AtTimeScaleZeroTheFreezeWaitsUntilTimeRunsAgain) {
    auto e = open_level(1);
    e->run_frame();
    set_time_scale(0.0f);
    manager(*e).LevelField();
    EXPECT_TRUE(on(*e, "Canvas/Fail"));
    EXPECT_EQ(count_events(*e, "one_shot", {{"clip", "fail"}}), 1);
    e->run_frames(300);
    EXPECT_FALSE(on(*e, "Canvas/UI_Hide"));
    set_time_scale(1.0f);
    e->run_frames(120);
    EXPECT_TRUE(on(*e, "Canvas/UI_Hide"));
    EXPECT_EQ(time_scale(), 0.0f);
}

// The result is the larger of the stored count and level + 1, so replaying level 2 with 5 unlocked
// keeps 5. Level 8 gives 9, one more than there are levels, so the count cannot be used as a level
// number without a range check.
TEST(LevelCompletion, TheUnlockCountBecomesTheNextLevelButNeverGoesDown) {
    struct Case {
        int level, unlocked, expected;
    };
    for (Case c : {Case{.level = 3, .unlocked = 3, .expected = 4}, Case{.level = 8, .unlocked = 8, .expected = 9},
                   Case{.level = 2, .unlocked = 5, .expected = 5}, Case{.level = 0, .unlocked = 0, .expected = 1},
                   Case{.level = 1, .unlocked = 0, .expected = 2}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " unlocked " << c.unlocked);
        auto e = open_level(c.level);
        // An unlocked value of 0 leaves the key unwritten, so those cases also cover a first
        // completion in a new store.
        if (c.unlocked) e->store().set(store_key::unlock_levels, c.unlocked);
        e->run_frame();
        manager(*e).onComplete();
        EXPECT_EQ(e->store().get(store_key::unlock_levels), c.expected);
    }
}

// Completion leaves the time scale at 1, unlike failure, so the drain has to be stopped
// separately. An unchanged gauge after 200 frames of running time shows that it was.
TEST(LevelCompletion, ShowsTheDialogStopsTheDrainAndAsksForAnInterstitialWhileTheGameRunsOn) {
    auto e = open_level(5);
    e->run_frames(10);
    manager(*e).onComplete();
    EXPECT_EQ(count_events(*e, "one_shot", {{"path", "BusLevel"}, {"clip", "complete"}}), 1);
    EXPECT_TRUE(on(*e, "Canvas/Complete"));
    EXPECT_TRUE(on(*e, "Canvas/UI_Hide"));
    EXPECT_EQ(count_events(*e, "host_call", {{"method", "InsertScreen"}}), 1);
    EXPECT_EQ(count_events(*e, "log", {{"text", "InsertFunc"}}), 1);
    const float fill = fuel(*e);
    e->run_frames(200);
    EXPECT_EQ(fuel(*e), fill);
    EXPECT_EQ(time_scale(), 1.0f);
}

// The time scale is set through a free function and not through a scene object, so a freeze can
// still be in force when a level starts. The manager must bring it back to 1, or the new level
// would stand still.
TEST(LevelStart, AReloadFromAPausedStateRunsAgain) {
    auto e = open_level(2);
    set_time_scale(0.0f);
    e->run_frame();
    EXPECT_EQ(time_scale(), 1.0f);
}

}  // namespace
}  // namespace sr::tests
