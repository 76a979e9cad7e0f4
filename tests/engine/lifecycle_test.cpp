#include <gtest/gtest.h>

#include <functional>

#include "engine/errors.h"
#include "probe.h"

namespace sr::tests {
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

// The frame hooks run from a list of the behaviours that override them, filtered by a kept
// active-in-hierarchy flag: whatever way a behaviour comes under an inactive parent, it joins
// the frame when the parent (or a grandparent) is switched on, and leaves it when switched off.
TEST(Lifecycle, BehaviourUnderAnInactiveParentJoinsTheFrameWhenTheParentIsSwitchedOn) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> put_kid;  // under Top/Middle, Top switched off
    };
    const Case cases[] = {
        {"kid switched on while the parent is off",
         [](Rig& rig) {
             rig.probe("Kid", "K", rig.engine->find("Top/Middle"), false);
             rig.engine->run_frames(2);
             rig.engine->find("Top/Middle/Kid")->set_active(true);
         }},
        {"behaviour added while the parent is off",
         [](Rig& rig) { rig.probe("Kid", "K", rig.engine->find("Top/Middle")); }},
        {"middle switched off and on while the top is off",
         [](Rig& rig) {
             rig.probe("Kid", "K", rig.engine->find("Top/Middle"));
             rig.engine->find("Top/Middle")->set_active(false);
             rig.engine->run_frames(2);
             rig.engine->find("Top/Middle")->set_active(true);
         }},
        {"behaviour disabled and enabled while the parent is off",
         [](Rig& rig) {
             Probe& kid = rig.probe("Kid", "K", rig.engine->find("Top/Middle"));
             kid.set_enabled(false);
             rig.engine->run_frames(2);
             kid.set_enabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.engine->register_scene("S", [](Engine& e) { e.create_object("Middle", e.create_object("Top")); });
        rig.engine->open_scene("S");
        rig.engine->find("Top")->set_active(false);
        c.put_kid(rig);
        rig.engine->run_frames(3);
        EXPECT_EQ(log(), Log{});
        EXPECT_FALSE(rig.engine->find("Top/Middle/Kid")->active_in_hierarchy());
        rig.engine->find("Top")->set_active(true);
        EXPECT_TRUE(rig.engine->find("Top/Middle/Kid")->active_in_hierarchy());
        rig.engine->run_frame();
        EXPECT_EQ(no_fixed(), (Log{"K:create", "K:start", "K:update"}));
        log().clear();
        rig.engine->find("Top")->set_active(false);
        rig.engine->run_frames(3);
        EXPECT_EQ(log(), Log{});
    }
}

// A behaviour added at run time to an object early in the scene takes its place in the
// frame by scene order, not by when it came.
TEST(Lifecycle, FrameHooksKeepSceneOrderForBehavioursAddedLater) {
    Rig rig;
    rig.engine->register_scene("S", [&](Engine& e) {
        e.create_object("First");
        rig.probe("Second", "B");
    });
    rig.engine->open_scene("S");
    Ref<GameObject> late = rig.engine->create_object("Late", rig.engine->find("First"));
    late->add_component<Probe>().label = "A";
    rig.probe("Last", "C");
    rig.engine->run_frame();
    // Starts come in the order of creation, frame hooks in scene order.
    EXPECT_EQ(no_fixed(), (Log{"B:create", "P:create", "P:create", "B:start", "A:start", "C:start", "A:update",
                               "B:update", "C:update"}));
}

// A hook the class declares private cannot be told apart from the default: it is called.
class PrivateHook : public Behaviour {
public:
    static void describe(Describe<PrivateHook>&) {}
    int updates = 0;

private:
    void on_update() override { ++updates; }
};

TEST(Lifecycle, AHookDeclaredPrivateStillRuns) {
    Rig rig;
    rig.engine->register_scene("S", [](Engine& e) { e.create_object("A")->add_component<PrivateHook>(); });
    rig.engine->open_scene("S");
    rig.engine->run_frames(2);
    EXPECT_EQ(rig.engine->find("A")->find_component<PrivateHook>()->updates, 2);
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
}  // namespace sr::tests
