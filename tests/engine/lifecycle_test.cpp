#include <gtest/gtest.h>

#include "engine/errors.h"
#include "probe.h"

namespace sr::test {
namespace {

using Log = std::vector<std::string>;

// The log without fixed steps, for tests about the other hooks.
Log no_fixed() {
    Log out;
    for (const auto& e : log())
        if (e.find(":fixed") == std::string::npos) out.push_back(e);
    return out;
}

TEST(Lifecycle, SceneCreatesEverythingBeforeAnyStartAndStartsBeforeFirstUpdate) {
    Rig rig;
    rig.engine->register_scene("S", [&](Engine&) {
        Probe& a = rig.probe("A", "A");
        rig.probe("C", "C", a.game_object());
        rig.probe("B", "B", {}, false);  // starts inactive: nothing until switched on
        // A creation hook that switches B on still runs after every creation of the scene.
        a.on_create_do = [](Probe&) { log().push_back("A:create-done"); };
    });
    rig.engine->open_scene("S");
    EXPECT_EQ(log(), (Log{"A:create", "A:create-done", "C:create"}));
    log().clear();
    rig.engine->run_frame();  // 16.7 ms: no fixed step yet
    EXPECT_EQ(log(), (Log{"A:start", "C:start", "A:update", "C:update"}));
    log().clear();
    rig.engine->run_frame();  // 33.3 ms of game time: one fixed step
    EXPECT_EQ(log(), (Log{"A:fixed", "C:fixed", "A:update", "C:update"}));

    log().clear();
    rig.engine->find("B")->set_active(true);
    EXPECT_EQ(log(), (Log{"B:create"}));
    rig.engine->run_frame();
    EXPECT_EQ(no_fixed(), (Log{"B:create", "B:start", "A:update", "C:update", "B:update"}));
}

TEST(Lifecycle, InactiveParentHidesChildrenFromHooks) {
    Rig rig;
    rig.engine->register_scene("S", [&](Engine& e) {
        Ref<GameObject> parent = e.create_object("Parent", {}, false);
        rig.probe("Kid", "K", parent);
    });
    rig.engine->open_scene("S");
    rig.engine->run_frames(3);
    EXPECT_TRUE(log().empty());
    rig.engine->find("Parent")->set_active(true);
    rig.engine->run_frame();
    EXPECT_EQ(no_fixed(), (Log{"K:create", "K:start", "K:update"}));
    log().clear();
    rig.engine->find("Parent")->set_active(false);
    rig.engine->run_frame();
    EXPECT_TRUE(log().empty());
}

TEST(Lifecycle, AddedAtRunTimeCreatesInsideTheCallAndStartsNextFrame) {
    Rig rig;
    rig.engine->register_scene("S", [](Engine&) {});
    rig.engine->open_scene("S");
    Ref<GameObject> o = create_object("Late");
    o->add_component<Probe>();
    EXPECT_EQ(log(), (Log{"P:create"}));
    rig.engine->run_frame();
    EXPECT_EQ(log(), (Log{"P:create", "P:start", "P:update"}));
}

TEST(Lifecycle, DisabledBehaviourWaitsForItsStartAndGetsNoUpdates) {
    Rig rig;
    rig.engine->register_scene("S", [&](Engine&) { rig.probe("A", "A").set_enabled(false); });
    rig.engine->open_scene("S");
    rig.engine->run_frames(2);
    EXPECT_EQ(log(), (Log{"A:create"}));
    rig.engine->find("A")->find_component<Probe>()->set_enabled(true);
    rig.engine->run_frame();
    EXPECT_EQ(no_fixed(), (Log{"A:create", "A:start", "A:update"}));
}

TEST(Lifecycle, ErrorInAHookIsTracedAndTheFrameGoesOn) {
    Rig rig;
    rig.engine->register_scene("S", [&](Engine&) {
        rig.probe("A", "A").on_update_do = [](Probe& p) { p.Fail(); };
        rig.probe("B", "B");
    });
    rig.engine->open_scene("S");
    rig.engine->run_frame();
    EXPECT_EQ(entries("B:update").size(), 1u);
    ASSERT_EQ(rig.errors().size(), 1u);
    EXPECT_NE(rig.errors()[0].find("Fail was called"), std::string::npos);
}

TEST(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    Rig rig;
    rig.engine->register_scene("S", [&](Engine&) { rig.probe("A", "A"); });
    rig.engine->open_scene("S");
    rig.engine->run_frames(60);
    EXPECT_EQ(entries("A:fixed").size(), 50u);  // one second of game time
    set_time_scale(0);
    log().clear();
    rig.engine->run_frames(30);
    EXPECT_TRUE(entries("A:fixed").empty());
    EXPECT_EQ(entries("A:update").size(), 30u);
    // A long frame is capped to about a third of a second of fixed steps.
    set_time_scale(1);
    log().clear();
    rig.engine->run_frame(2'000'000'000);
    EXPECT_EQ(entries("A:fixed").size(), 16u);
}

}  // namespace
}  // namespace sr::test
