/*
 * Checks when a scene change takes hold and what is left when it fails. A plain or asynchronous
 * load is a request: the old scene finishes its frame and the switch comes at the end of it, or
 * with finish_frame when a host runs the frame in two halves. Opening a scene directly switches
 * inside the call and throws on failure. The tests read the active scene's name, look for an
 * object of each scene and compare the recorded trace.
 */
#include "platform/scene_loading.h"

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/scene_manager.h"
#include "probe.h"

namespace sr::tests {
namespace {

struct LoadRig : Rig {
    LoadRig() {
        engine->register_scene("Main_Menu", [this](Engine&) { probe("Menu", "M"); });
        engine->register_scene("Zorv City", [this](Engine&) { probe("City", "C"); });
        // The alias lets a load ask for "GamePlay". The trace keeps the asked name in its "load"
        // event, while the "scene" event and the active name give the real one.
        engine->add_scene_alias("GamePlay", "Zorv City");
        engine->open_scene("Main_Menu");
        engine->run_frame();
    }
};

TEST(SceneLoading, PlainLoadSwitchesAtTheEndOfTheFrameAndTheCodeAfterItRuns) {
    LoadRig rig;
    Probe& menu = *rig.engine->find("Menu")->find_component<Probe>();
    menu.on_update_do = [](Probe& p) {
        load_scene("GamePlay");
        p.Tick();  // still runs, in the old scene
    };
    rig.engine->run_frame();
    // Counts entries with a frame number, which leaves out the hooks, so the 1 is the Tick made
    // after load_scene.
    EXPECT_EQ(calls("M").size(), 1u);
    EXPECT_EQ(active_scene_name(), "Zorv City");
    EXPECT_FALSE(rig.engine->find("Menu"));
    EXPECT_TRUE(rig.engine->find("City"));
    EXPECT_TRUE(
        trace_query::has(trace_query::last(rig.engine->trace(), "load"), {{"name", "GamePlay"}, {"how", "plain"}}));
    EXPECT_TRUE(trace_query::has(trace_query::last(rig.engine->trace(), "scene"), {{"name", "Zorv City"}}));
}

// A host that shows the frame sees, between the halves, the old scene as the frame left it.
TEST(SceneLoading, InAFrameRunInTwoHalvesTheSwitchComesWithTheSecond) {
    LoadRig rig;
    Probe& menu = *rig.engine->find("Menu")->find_component<Probe>();
    menu.on_update_do = [](Probe&) { load_scene("Zorv City"); };
    rig.engine->step_frame();
    EXPECT_EQ(active_scene_name(), "Main_Menu");
    EXPECT_TRUE(rig.engine->find("Menu"));
    // A second first half is refused while the frame is unfinished, whereas finishing twice does
    // nothing.
    EXPECT_THROW(rig.engine->step_frame(), EngineError);
    rig.engine->finish_frame();
    EXPECT_EQ(active_scene_name(), "Zorv City");
    rig.engine->finish_frame();  // nothing left to finish
    EXPECT_TRUE(rig.engine->find("City"));

    // An asynchronous load allowed in a frame's work takes over with that frame's second half.
    AsyncLoad op = load_scene_async("Main_Menu");
    op.set_allow_activation(false);
    // One frame more than loading takes, so the load is ready and waits for permission alone.
    rig.engine->run_frames(SceneManager::async_load_frames + 1);
    Probe& city = *rig.engine->find("City")->find_component<Probe>();
    // The hook holds op by reference, which works because op lives in the test until after the
    // last frame.
    city.on_update_do = [&op](Probe&) { op.set_allow_activation(true); };
    rig.engine->step_frame();
    EXPECT_EQ(active_scene_name(), "Zorv City");
    rig.engine->finish_frame();
    EXPECT_EQ(active_scene_name(), "Main_Menu");
    EXPECT_TRUE(op.is_done());
}

TEST(SceneLoading, TheSceneEventComesBeforeWhatItsBehavioursDoAtCreation) {
    LoadRig rig;
    rig.engine->register_scene("Level", [&](Engine&) {
        // The hook can still be set here because creation hooks wait until the builder has
        // returned. The object is already active, and the call serves to leave an "active" step
        // that can be ordered against the "scene" step.
        rig.probe("Manager", "L").on_create_do = [](Probe& p) { p.object().set_active(true); };
    });
    // Drops what the rig itself recorded, so the steps compared below are those of opening Level.
    rig.engine->trace().clear_recording();
    rig.engine->open_scene("Level");
    EXPECT_EQ(trace_query::steps(rig.engine->trace()),
              (std::vector<std::string>{"scene Level", "active Manager true"}));
}

TEST(SceneLoading, AnUnknownNameIsLoggedAsAnErrorAndChangesNothing) {
    LoadRig rig;
    load_scene("Nowhere");
    AsyncLoad op = load_scene_async("Nowhere either");
    rig.engine->run_frames(5);
    // A load of an unknown scene gives back an invalid handle and does not throw. Each of the two
    // requests logs one error, while open_scene with such a name throws.
    EXPECT_FALSE(op.valid());
    EXPECT_EQ(active_scene_name(), "Main_Menu");
    EXPECT_TRUE(rig.engine->find("Menu"));
    ASSERT_EQ(rig.errors().size(), 2u);
    EXPECT_NE(rig.errors()[0].find("no scene named 'Nowhere'"), std::string::npos);
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "log"), 2);
    EXPECT_THROW(rig.engine->open_scene("Nowhere"), EngineError);
}

TEST(SceneLoading, AsyncLoadIsHeldBackUntilActivationIsAllowed) {
    LoadRig rig;
    AsyncLoad op = load_scene_async("Zorv City");
    op.set_allow_activation(false);
    rig.engine->run_frames(10);
    EXPECT_FALSE(op.is_done());
    // Progress stops at 0.9 while the load is held back, so code that waits for 1 before it allows
    // activation would wait forever.
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_EQ(active_scene_name(), "Main_Menu");
    op.set_allow_activation(true);
    rig.engine->run_frame();
    EXPECT_TRUE(op.is_done());
    EXPECT_EQ(active_scene_name(), "Zorv City");

    // Allowed from the start, it still takes its few frames of loading.
    LoadRig quick;
    // The free function now works on the newer engine, whose frames are the ones run below.
    AsyncLoad fast = load_scene_async("Zorv City");
    // The two checks pin the exact length: not done one frame before async_load_frames, done on
    // it.
    quick.engine->run_frames(SceneManager::async_load_frames - 1);
    EXPECT_FALSE(fast.is_done());
    quick.engine->run_frame();
    EXPECT_TRUE(fast.is_done());
}

TEST(SceneLoading, TimeScaleSurvivesALoadAndIsTraced) {
    LoadRig rig;
    set_time_scale(0);
    load_scene("Zorv City");
    rig.engine->run_frame();
    EXPECT_EQ(time_scale(), 0.0f);
    // The last "timescale" event is still the one with 0, so the load did not write a reset after
    // it.
    EXPECT_TRUE(trace_query::has(trace_query::last(rig.engine->trace(), "timescale"), {{"value", 0}}));
}

TEST(SceneLoading, AFailingBuilderLeavesNoHalfBuiltScene) {
    LoadRig rig;
    rig.engine->register_scene("Broken", [](Engine& e) {
        e.create_object("Half");
        throw EngineError("Broken.json: field 'x' is not a number");
    });
    EXPECT_THROW(rig.engine->open_scene("Broken"), EngineError);
    // Half was created before the throw, so it has to be cleared away again. The empty roots also
    // show that the old menu scene is gone and is not brought back.
    EXPECT_FALSE(rig.engine->find("Half"));
    EXPECT_TRUE(rig.engine->roots().empty());
}

}  // namespace
}  // namespace sr::tests
