/*
 * Checks when coroutines started on a behaviour run, wait and end. The routines below write short
 * notes with the frame number, and the tests compare the full list of notes, so a step that comes
 * a frame early, late or twice shows up. The rig has already run frame 1 when a test begins, and
 * the expected numbers count from there. Several tests also ask the runner for its number of
 * running routines, to see that an ended one is really gone.
 */
#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/routine_runner.h"
#include "platform/application.h"
#include "platform/scene_loading.h"
#include "probe.h"

namespace sr::tests {
namespace {

using Log = std::vector<std::string>;

// What the routines did, apart from the probes' own hooks.
std::vector<std::string>& notes() {
    static std::vector<std::string> n;
    return n;
}
// Reads the frame number at the moment of the call, so a note tells in which frame the routine was
// resumed.
void note(const std::string& what) { notes().push_back(what + "@" + std::to_string(detail::frame_number())); }

Routine real_wait(float s) {
    note("begin");
    co_await wait_real_seconds(s);
    note("end");
}
Routine game_wait(float s) {
    note("begin");
    co_await wait_seconds(s);
    note("end");
}
Routine every_frame() {
    for (;;) {
        note("tick");
        co_await next_frame();
    }
}
Routine switches_itself_off(Ref<GameObject> self) {
    note("off");
    // Switching the object off ends this routine while it is still running. It gets as far as the
    // next co_await and is not resumed after it.
    self->set_active(false);
    co_await next_frame();
    note("never");
}
Routine fails() {
    // The wait moves the error out of start_routine and into a later frame, where the engine has
    // to deal with it.
    co_await next_frame();
    raise_error("routine gave up");
}
Routine load_then(AsyncLoad op) {
    co_await wait_until_done(op);
    note("loaded");
}

struct RoutineRig : Rig {
    RoutineRig() {
        engine->register_scene("S", [this](Engine&) { probe("A", "A"); });
        engine->register_scene("Other", [](Engine&) {});
        engine->open_scene("S");
        // Runs the frame with the create and start hooks, then empties both logs, so that tests
        // see just their own entries and start at frame 1.
        engine->run_frame();
        log().clear();
        notes().clear();
    }
    // Looks the probe up afresh each time. It throws once the object has been destroyed.
    Probe& a() { return *engine->find("A")->find_component<Probe>(); }
};

TEST(Routines, WaitsEndOnTheFrameAPersonWouldCount) {
    struct Case {
        const char* name;
        std::function<Routine()> make;
        bool paused;
        Log expected;
    };
    const std::vector<Case> cases = {
        {.name = "0.1 s of real time is 6 frames",
         .make = [] { return real_wait(0.1f); },
         .paused = false,
         .expected = {"begin@1", "end@7"}},
        {.name = "real time runs on while paused",
         .make = [] { return real_wait(0.1f); },
         .paused = true,
         .expected = {"begin@1", "end@7"}},
        {.name = "game time",
         .make = [] { return game_wait(0.1f); },
         .paused = false,
         .expected = {"begin@1", "end@7"}},
        {.name = "game time stands still while paused",
         .make = [] { return game_wait(0.1f); },
         .paused = true,
         .expected = {"begin@1"}},
    };
    for (const auto& c : cases) {
        RoutineRig rig;
        // Set before the routine starts, so the whole wait falls in paused time. Each case has its
        // own rig, so the pause does not reach the next one.
        if (c.paused) set_time_scale(0);
        rig.a().start_routine(c.make());
        // At 60 frames a second 0.1 s is 6 frames, so a wait begun in frame 1 ends in frame 7.
        // Twenty frames leave room to see that the paused game wait does not end late either.
        rig.engine->run_frames(20);
        EXPECT_EQ(notes(), c.expected) << c.name;
    }
}

TEST(Routines, FirstStepRunsInsideStartAndNextFrameResumesOncePerFrame) {
    RoutineRig rig;
    rig.a().start_routine(every_frame());
    EXPECT_EQ(notes(), (Log{"tick@1"}));
    rig.engine->run_frames(2);
    EXPECT_EQ(notes(), (Log{"tick@1", "tick@2", "tick@3"}));
}

TEST(Routines, StopWhenTheObjectIsSwitchedOffOrDestroyed) {
    RoutineRig rig;
    rig.a().start_routine(every_frame());
    rig.engine->run_frame();
    rig.engine->find("A")->set_active(false);
    rig.engine->run_frames(3);
    rig.engine->find("A")->set_active(true);  // switching back on does not bring it back
    rig.engine->run_frames(3);
    EXPECT_EQ(notes(), (Log{"tick@1", "tick@2"}));
    EXPECT_EQ(rig.engine->routines().running(), 0u);

    notes().clear();
    // The rig ran 1 frame and the steps above 1 + 3 + 3, so this is frame 8. The first tick comes
    // inside the call, and the destroyed object still lives through frame 9.
    rig.a().start_routine(every_frame());
    destroy(rig.engine->find("A"));
    rig.engine->run_frames(3);
    EXPECT_EQ(notes(), (Log{"tick@8", "tick@9"}));  // it goes at the end of frame 9
    EXPECT_EQ(rig.engine->routines().running(), 0u);
}

TEST(Routines, ARoutineThatSwitchesItsOwnObjectOffEndsCleanly) {
    RoutineRig rig;
    Ref<GameObject> a = rig.engine->find("A");
    rig.a().on_update_do = [a](Probe& p) {
        // Frame 2 is the first one run below. The routine's first step runs inside this update
        // hook, so the object goes off while both the hook and the routine are still executing.
        if (detail::frame_number() == 2) p.start_routine(switches_itself_off(a));
    };
    rig.engine->run_frames(4);
    EXPECT_EQ(notes(), (Log{"off@2"}));
    EXPECT_EQ(rig.engine->routines().running(), 0u);
}

TEST(Routines, AnErrorEndsTheRoutineAndIsTraced) {
    RoutineRig rig;
    rig.a().start_routine(fails());
    // The error is raised on the resume in frame 2 and must not come out of run_frames.
    rig.engine->run_frames(3);
    ASSERT_EQ(rig.errors().size(), 1u);
    EXPECT_NE(rig.errors()[0].find("routine gave up"), std::string::npos);
    EXPECT_EQ(rig.engine->routines().running(), 0u);
}

TEST(Routines, LapseWithTheirSceneAndCannotStartOnAnInactiveObject) {
    RoutineRig rig;
    rig.a().start_routine(every_frame());
    // This asks for the load, and the switch waits for the end of the next frame. The routine
    // therefore still ticks in frame 2.
    load_scene("Other");
    rig.engine->run_frames(3);
    EXPECT_EQ(notes(), (Log{"tick@1", "tick@2"}));  // the end of frame 2 took the scene away
    EXPECT_EQ(rig.engine->routines().running(), 0u);

    RoutineRig again;
    again.engine->find("A")->set_active(false);
    EXPECT_THROW(again.a().start_routine(every_frame()), EngineError);
}

TEST(Routines, WaitUntilAnAsynchronousLoadIsDone) {
    RoutineRig rig;
    Ref<GameObject> kept = create_object("Kept");
    keep_across_loads(kept);
    // The waiting routine has to sit on a kept object: one on A would end with its scene and never
    // note the load.
    auto& waiter = kept->add_component<Probe>();
    AsyncLoad op = load_scene_async("Other");
    op.set_allow_activation(false);
    waiter.start_routine(load_then(op));
    // Frames 2 to 11 are ample for the loading itself, so what holds the switch back is the
    // missing permission.
    rig.engine->run_frames(10);
    EXPECT_FALSE(op.is_done());
    EXPECT_EQ(active_scene_name(), "S");
    op.set_allow_activation(true);
    rig.engine->run_frame();  // frame 12 ends with the switch
    EXPECT_TRUE(op.is_done());
    EXPECT_EQ(active_scene_name(), "Other");
    rig.engine->run_frame();
    // The switch comes at the end of frame 12, after the routines had their turn, so the waiter
    // sees it in frame 13.
    EXPECT_EQ(notes(), (Log{"loaded@13"}));
}

}  // namespace
}  // namespace sr::tests
