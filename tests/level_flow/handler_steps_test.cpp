// The steps of the level manager's handlers, in their order, as the trace records them: a
// handler that does the right things in the wrong order (the failure sound before its dialog,
// the objective after the vehicle is placed) shows the player something else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "level_flow/anim_func.h"
#include "level_flow/game_controller.h"
#include "level_flow/level_manage.h"
#include "menus/store_keys.h"
#include "platform/game_tables.h"
#include "platform/timing.h"
#include "platform/ui.h"
#include "tests/level_flow/level_scene.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

using ::testing::ElementsAreArray;
using trace_query::in_order;
using trace_query::mark;
using trace_query::steps;

// What the handlers here do that a player sees or hears.
#define SEEN_EVENTS "active", "one_shot", "source_enabled", "timescale", "load", "clip", "store", "host_call"

// Opens a level in bus mode, where the manager is the object BusLevel. Both keys are stored before
// the scene opens, and one frame is run so that the set-up steps are over before a test takes its
// mark.
EnginePtr open_level(int level, LevelSceneOptions options = {}) {
    auto e = make_engine(std::move(options));
    e->store().set(store_key::level_no, level);
    e->store().set(store_key::car_no, store_key::bus_car_no());
    e->open_scene("Zorv City");
    e->run_frame();
    return e;
}

// Takes the object, class and method as strings, as the rows below hold them.
void call(Engine& e, const char* path, const char* cls, const char* method) {
    e.call_method(e.find(path), cls, method);
}

// Each handler, from a level running or paused, and the steps it takes at once.
struct HandlerCase {
    const char* object;
    const char* cls;
    const char* method;
    // Needed by the handlers that sit on the pause dialog, since some of their steps, such as
    // closing it and letting time run, show only from a paused level.
    bool from_pause;  // the pause dialog up and time frozen first
    std::vector<std::string> steps;
};

// Runs one test for each row of the table, so a wrong order is reported under the handler's own
// name.
class HandlerSteps : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(HandlerSteps, TakeTheirStepsInOrder) {
    const HandlerCase& c = GetParam();
    auto e = open_level(3);
    if (c.from_pause) {
        call(*e, "BusLevel", "LevelManage", "Pause");
        // Pause opens its dialog at once but freezes time only 60 frames later. The ASSERT below
        // makes sure the level is really paused before the handler is tried.
        e->run_frames(60);
        ASSERT_EQ(time_scale(), 0.0f);
    }
    // Taken after the pause, so that the steps of Pause itself do not appear in front of the
    // handler's.
    const std::size_t from = mark(e->trace());
    call(*e, c.object, c.cls, c.method);
    // No frame has run since the call, so only the immediate steps are compared. What a handler
    // leaves for later belongs in the DelayedSteps table.
    EXPECT_THAT(steps(e->trace(), from, {SEEN_EVENTS}), ElementsAreArray(c.steps));
}

// Of the handlers called from the pause dialog, Resume and MainMenu set the time scale back
// themselves, while the Restart and Next rows have no such step. Next stores level 4 before asking
// for the scene, so the reload opens the new level. The test names are built from class and method
// and must be unique, so a pair can appear only once.
INSTANTIATE_TEST_SUITE_P(
    LevelFlow, HandlerSteps,
    ::testing::Values(HandlerCase{.object = "BusLevel",
                                  .cls = "LevelManage",
                                  .method = "LevelField",
                                  .from_pause = false,
                                  .steps = {"active Canvas/Fail true", "active Canvas/Backdrop true",
                                            "source_enabled ZorvCamera false", "one_shot BusLevel fail"}},
                      HandlerCase{.object = "BusLevel",
                                  .cls = "LevelManage",
                                  .method = "Pause",
                                  .from_pause = false,
                                  .steps = {"source_enabled ZorvCamera false", "active Canvas/Backdrop true",
                                            "clip Canvas/PauseBox ResumeDilougeAnim", "one_shot BusLevel pause",
                                            "active Canvas/PauseBox true"}},
                      HandlerCase{.object = "BusLevel",
                                  .cls = "LevelManage",
                                  .method = "Resume",
                                  .from_pause = true,
                                  .steps = {"one_shot BusLevel button", "active Canvas/Backdrop false", "timescale 1",
                                            "active Canvas/UI_Hide false", "active Canvas/PauseBox false"}},
                      HandlerCase{.object = "BusLevel",
                                  .cls = "LevelManage",
                                  .method = "Restart",
                                  .from_pause = true,
                                  .steps = {"one_shot BusLevel button", "active Canvas/UI_Hide false",
                                            "active Canvas/Backdrop false", "load Zorv City plain"}},
                      HandlerCase{.object = "BusLevel",
                                  .cls = "LevelManage",
                                  .method = "MainMenu",
                                  .from_pause = true,
                                  .steps = {"one_shot BusLevel button", "active Canvas/Backdrop false", "timescale 1",
                                            "active Canvas/UI_Hide false", "load Main_Menu plain"}},
                      HandlerCase{.object = "BusLevel",
                                  .cls = "LevelManage",
                                  .method = "Next",
                                  .from_pause = true,
                                  .steps = {"one_shot BusLevel button", "store LevelNo 4", "load Zorv City plain"}},
                      HandlerCase{.object = "BusLevel",
                                  .cls = "LevelManage",
                                  .method = "Message_ok",
                                  .from_pause = false,
                                  .steps = {"clip Canvas/MessageBack BackAnim"}},
                      // The pause buttons ask for the advert after the level manager's own steps.
                      HandlerCase{.object = "PauseMenu",
                                  .cls = "PauseButton",
                                  .method = "Pause",
                                  .from_pause = false,
                                  .steps = {"source_enabled ZorvCamera false", "active Canvas/Backdrop true",
                                            "clip Canvas/PauseBox ResumeDilougeAnim", "one_shot BusLevel pause",
                                            "active Canvas/PauseBox true", "host_call InsertScreen []"}},
                      HandlerCase{.object = "PauseMenu",
                                  .cls = "PauseButton",
                                  .method = "Resume",
                                  .from_pause = true,
                                  .steps = {"one_shot BusLevel button", "active Canvas/Backdrop false", "timescale 1",
                                            "active Canvas/UI_Hide false", "active Canvas/PauseBox false",
                                            "host_call InsertScreen []"}}),
    [](const auto& param_info) { return std::string(param_info.param.cls) + "_" + param_info.param.method; });

// The steps a handler leaves for later, by the frame they come in.
struct LaterCase {
    const char* method;
    // Counted at 60 frames a second with time running, so 120 means two seconds.
    int frames;  // after the call, the frame of the delayed steps
    std::vector<std::string> steps;
};

// The counterpart of HandlerSteps: it leaves out the steps taken at once and looks only at the
// frame in which the delayed ones are due.
class DelayedSteps : public ::testing::TestWithParam<LaterCase> {};

TEST_P(DelayedSteps, ComeInTheirFrameAndOrder) {
    const LaterCase& c = GetParam();
    auto e = open_level(3);
    call(*e, "BusLevel", "LevelManage", c.method);
    // Stops one frame short of the due one.
    e->run_frames(c.frames - 1);
    // The immediate steps lie before this mark. So would delayed steps that came too early, and
    // they would then be absent from the list compared after the last frame.
    const std::size_t from = mark(e->trace());
    EXPECT_THAT(steps(e->trace(), from, {SEEN_EVENTS}), ::testing::IsEmpty());
    e->run_frame();
    EXPECT_THAT(steps(e->trace(), from, {SEEN_EVENTS}), ElementsAreArray(c.steps));
}

// A failure leaves the player two seconds before the game freezes, a pause one second. In both,
// UI_Hide comes on before time stops. Message_ok starts its closing animation at once and takes
// the box and the mask away a second later.
INSTANTIATE_TEST_SUITE_P(
    LevelFlow, DelayedSteps,
    ::testing::Values(
        LaterCase{.method = "LevelField", .frames = 120, .steps = {"active Canvas/UI_Hide true", "timescale 0"}},
        LaterCase{.method = "Pause", .frames = 60, .steps = {"active Canvas/UI_Hide true", "timescale 0"}},
        LaterCase{.method = "Message_ok",
                  .frames = 60,
                  .steps = {"active Canvas/MessageBox false", "active Canvas/Mask false"}}),
    [](const auto& param_info) { return std::string(param_info.param.method); });

TEST(LevelFlow, ResumeTurnsTheSoundBackOnASecondLater) {
    auto e = open_level(3);
    call(*e, "BusLevel", "LevelManage", "Pause");
    // Waits for the freeze, so that Resume starts from a level that is really paused.
    e->run_frames(60);
    call(*e, "BusLevel", "LevelManage", "Resume");
    const std::size_t from = mark(e->trace());
    // Resume lets time run within the call, so the sound's one-second delay is 60 frames: still
    // silent after 59, back on the next.
    e->run_frames(59);
    EXPECT_THAT(steps(e->trace(), from, {"source_enabled"}), ::testing::IsEmpty());
    e->run_frame();
    EXPECT_THAT(steps(e->trace(), from, {"source_enabled"}), ElementsAreArray({"source_enabled ZorvCamera true"}));
}

// Leaving the paused level lets the fuel drain run again in the frame of the press, before the
// scene goes (the reloaded gauge starts from its own state).
TEST(LevelFlow, LeavingThePausedLevelLetsTheDrainRunAgain) {
    // Both handlers are tried because they leave for different scenes: Restart loads Zorv City
    // again and MainMenu loads Main_Menu.
    for (const char* method : {"Restart", "MainMenu"}) {
        SCOPED_TRACE(method);
        auto e = open_level(3);
        call(*e, "BusLevel", "LevelManage", "Pause");
        e->run_frames(60);
        const std::size_t from = mark(e->trace());
        call(*e, "BusLevel", "LevelManage", method);
        // A single frame holds both events: the old scene still drains its gauge once, and only
        // then does the new scene take over.
        e->run_frame();
        const std::vector<std::string> seen = steps(e->trace(), from, {"fill", "scene"});
        // The first and the last entry are read below, which needs at least one.
        ASSERT_FALSE(seen.empty());
        // Searching backwards from position 0 finds only a match at the very start, so this asks
        // whether the entry begins with that text. The fill value after it does not matter here.
        EXPECT_EQ(seen.front().rfind("fill Canvas/FuelBar ", 0), 0u) << "the drain stayed stopped: " << seen.front();
        // The change of scene must come last. A fill after it would be from the new scene's gauge.
        EXPECT_EQ(seen.back(), std::string("scene ") + (std::string(method) == "Restart" ? "Zorv City" : "Main_Menu"));
    }
}

// The box is up and typing before the vehicle is put on its start point.
TEST(LevelFlow, TheObjectiveComesBeforeTheVehicleIsPlaced) {
    // No car is stored and no frame is run: opening the scene is enough to set the level up.
    auto e = make_engine();
    e->store().set(store_key::level_no, 6);
    e->open_scene("Zorv City");
    // Reading from 0 takes in the whole trace, since the steps looked for happen during the
    // opening itself.
    const std::vector<std::string> seen = steps(e->trace(), 0, {"active", "position", "rotation", "camera_target"});
    // An ASSERT, because the checks below index the first six entries and must not run on a
    // shorter list.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], "active Canvas/MessageBox true");
    EXPECT_EQ(seen[1], "active Canvas/Mask true");
    // Only the start of the entry is compared, so the place can be moved in the level without
    // touching this test. What counts is that position, rotation and camera follow the message
    // box, and that the level's own object comes on after them.
    EXPECT_EQ(seen[2].rfind("position Bus ", 0), 0u) << seen[2];
    EXPECT_EQ(seen[3].rfind("rotation Bus ", 0), 0u) << seen[3];
    EXPECT_EQ(seen[4], "camera_target ZorvCamera Bus");
    EXPECT_EQ(seen[5], "active Levels/L6 true");
}

// Every level's objective, typed out in full, exactly: the commas are full-width.
TEST(LevelFlow, EveryLevelTypesItsOwnObjectiveExactly) {
    // One entry for each level in order, level 1 first. A level added to the game tables needs its
    // entry here, because the loop below runs up to the table's count and reads this list by
    // level.
    const char* const objectives[] = {
        "从目标位置接孩子到学校",
        "从目标位置接孩子到学校",
        "把孩子送到不同的学校",
        "从公共汽车站接孩子，给油箱加油，然后把他们送到学校",
        "从公共汽车站接孩子，把他们送到学校，然后停车",
        "从公共汽车站接孩子，给油箱加油，然后把孩子送到游乐场",
        "把孩子从游乐场接出来，送到家里",
        "从目标位置接孩子，把他们送到学校，然后再加满油箱",
    };
    for (int level = 1; level <= sr::game_tables().level_count(); ++level) {
        SCOPED_TRACE(level);
        // Every level gets a fresh engine, so no text is left over from the level before.
        auto e = open_level(level);
        // Allows six frames for each of 30 characters. The longest objective, that of level 6, has
        // 26, and a longer one may need more time here.
        e->run_frames(6 * 30);
        // The whole text is compared, so a missing last character or a half-width comma fails the
        // test.
        EXPECT_EQ(e->find("Canvas/MessageText")->get_component<Text>()->text(), objectives[level - 1]);
    }
}

// The revive offer's end: time runs first, then the offer closes and the level fails, and
// last the offer's own animator and check stop.
TEST(LevelFlow, TheReviveOfferLetsTimeRunBeforeItsOtherSteps) {
    auto e = make_engine(with_extra([](Engine& s) {
        Ref<GameObject> offer = s.create_object("Offer");
        // The offer starts with a full countdown. An empty one would end it in the first frame,
        // before the mark is taken.
        offer->add_component<ImageImpl>().set_fill_amount(1.0f);
        offer->add_component<AnimatorImpl>();
        auto& f = offer->add_component<AnimFunc>();
        f.NoVideoAvailableDialogue = s.create_object("NoVideo");
        f.RewardedVideoDialogue = s.create_object("Rewarded");
    }));
    e->store().set(store_key::level_no, 2);
    e->open_scene("Zorv City");
    e->run_frame();
    // Frozen before the mark, so the first "timescale" entry in the list can only be the offer's
    // own.
    set_time_scale(0.0f);
    const std::size_t from = mark(e->trace());
    e->find("Offer")->get_component<Image>()->set_fill_amount(0.0f);
    // One frame is enough: the empty fill is noticed and all the steps follow in that same frame,
    // also while time stands still.
    e->run_frame();
    // The two kinds added to the filter show the offer stopping its animator and itself. They come
    // after the whole failure, whose four steps match the LevelField row above, so the offer ends
    // in the same failure as any other.
    EXPECT_THAT(
        steps(e->trace(), from, {SEEN_EVENTS, "animator_enabled", "behaviour_enabled"}),
        ElementsAreArray({"timescale 1", "active NoVideo false", "active Rewarded false", "active Canvas/Fail true",
                          "active Canvas/Backdrop true", "source_enabled ZorvCamera false", "one_shot BusLevel fail",
                          "animator_enabled Offer false", "behaviour_enabled Offer AnimFunc false"}));
}

}  // namespace
}  // namespace sr::tests
