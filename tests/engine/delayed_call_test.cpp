/*
 * Checks calls that a behaviour schedules by method name: the frame they run in, their order, and
 * what cancels or outlives them. DelayRig opens a scene with one probe and runs frame 1, so a
 * test's delay counts from that frame's game time: 0.1 s is 6 frames and lands in frame 7, logged
 * as @7. Delays follow game time, so a time scale of 0 holds them back.
 */
#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/scheduler.h"
#include "platform/scene_loading.h"
#include "probe.h"

namespace sr::tests {
namespace {

using Log = std::vector<std::string>;

// One probe "A" at the root of scene "S"; what it schedules is up to each test.
struct DelayRig : Rig {
    DelayRig() {
        engine->register_scene("S", [this](Engine&) { probe("A", "A"); });
        engine->register_scene("Other", [](Engine&) {});
        engine->open_scene("S");
        engine->run_frame();  // frame 1: started
        // Drops what the probe logged while starting, so that tests see only what happens after
        // frame 1.
        log().clear();
    }
    // Looks the probe up at each call, which also works while A is inactive. It must not be used
    // once A is destroyed, since the result is dereferenced unchecked.
    Probe& a() { return *engine->find("A")->find_component<Probe>(); }
};

TEST(DelayedCalls, RunOnTheFrameTheirGameTimeComes) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> schedule;
        int frames;
        Log expected;
    };
    // Scheduled during frame 1's aftermath, at game time 16,666,667 ns.
    const std::vector<Case> cases = {
        {.name = "3 s is exactly 180 frames",
         .schedule = [](Probe& p) { p.invoke("Tick", 3.0f); },
         .frames = 200,
         .expected = {"A:Tick@181"}},
        {.name = "0.1 s is 6 frames",
         .schedule = [](Probe& p) { p.invoke("Tick", 0.1f); },
         .frames = 10,
         .expected = {"A:Tick@7"}},
        {.name = "twice scheduled runs twice",
         .schedule =
             [](Probe& p) {
                 // Scheduling a name again adds a second call; it does not replace or move the
                 // first.
                 p.invoke("Tick", 0.1f);
                 p.invoke("Tick", 0.1f);
             },
         .frames = 10,
         .expected = {"A:Tick@7", "A:Tick@7"}},
        {.name = "earliest first",
         .schedule =
             [](Probe& p) {
                 // Tick is scheduled first but is due later, at frame 13, so due time decides the
                 // order. The extra Tick at frame 8 comes from Again, which schedules one with
                 // delay 0 when it runs at frame 7.
                 p.invoke("Tick", 0.2f);
                 p.invoke("Again", 0.1f);
             },
         .frames = 15,
         .expected = {"A:Again@7", "A:Tick@8", "A:Tick@13"}},
        {.name = "repeating: first delay then interval",
         .schedule = [](Probe& p) { p.invoke_repeating("Tick", 0.5f, 1.0f); },
         .frames = 150,
         .expected = {"A:Tick@31", "A:Tick@91", "A:Tick@151"}},
        {.name = "cancel drops pending and repeating calls",
         .schedule =
             [](Probe& p) {
                 p.invoke_repeating("Tick", 0.5f, 1.0f);
                 p.invoke("Tick", 0.1f);
                 // Cancelling goes by name and takes both the repeating and the single call.
                 p.cancel_invoke("Tick");
             },
         .frames = 100,
         .expected = {}},
        {.name = "delay 0 from a delayed call waits for the next pass",
         .schedule = [](Probe& p) { p.invoke("Again", 0.0f); },
         .frames = 3,
         .expected = {"A:Again@2", "A:Tick@3"}},
    };
    for (const auto& c : cases) {
        DelayRig rig;
        c.schedule(rig.a());
        // The rig stands at frame 1, so n more frames end at frame n + 1. For the repeating case
        // 150 frames end at 151, just in time for the third call: 31, then 60 frames further to 91
        // and 151.
        rig.engine->run_frames(c.frames);
        EXPECT_EQ(calls("A"), c.expected) << c.name;
    }
}

TEST(DelayedCalls, DelayZeroScheduledInAnUpdateRunsInTheSameFrame) {
    DelayRig rig;
    rig.a().on_update_do = [](Probe& p) {
        // Without the guard every update would schedule another Tick. Frame 3 is run as well, so a
        // call that slipped by one frame would show up as @3. The test holds because delayed calls
        // run after the updates.
        if (detail::frame_number() == 2) p.invoke("Tick", 0.0f);
    };
    rig.engine->run_frames(2);
    EXPECT_EQ(entries("A:Tick"), (Log{"A:Tick@2"}));
}

TEST(DelayedCalls, StandStillAtTimeScaleZeroAndGoOnAfter) {
    DelayRig rig;
    rig.a().invoke("Tick", 0.5f);
    set_time_scale(0);
    rig.engine->run_frames(100);
    EXPECT_TRUE(entries("A:Tick").empty());
    set_time_scale(1);
    // Frames 2 to 101 add no game time, so the whole 0.5 s, or 30 frames, is still to come: 101 +
    // 30 = 131.
    rig.engine->run_frames(30);
    EXPECT_EQ(entries("A:Tick"), (Log{"A:Tick@131"}));
}

TEST(DelayedCalls, KeepRunningWhileInactiveAndSkipADestroyedBehaviour) {
    DelayRig rig;
    rig.a().invoke("Tick", 0.1f);
    rig.engine->find("A")->set_active(false);
    rig.engine->run_frames(10);
    EXPECT_EQ(entries("A:Tick"), (Log{"A:Tick@7"}));

    // An inactive behaviour can still schedule. This call is pending when its object is destroyed,
    // and pending() below shows that it leaves the queue and is not just skipped.
    rig.a().invoke("Tick", 0.1f);
    destroy(rig.engine->find("A"));
    rig.engine->run_frames(10);
    EXPECT_EQ(entries("A:Tick").size(), 1u);
    EXPECT_EQ(rig.engine->scheduler().pending(), 0u);
}

TEST(DelayedCalls, LapseWithTheirSceneButKeptObjectsKeepTheirs) {
    DelayRig rig;
    Ref<GameObject> kept = create_object("Kept");
    kept->set_active(false);  // so its probe is labelled before its creation runs
    kept->add_component<Probe>().label = "K";
    kept->set_active(true);
    // Must come before load_scene, or Kept would go with its scene.
    keep_across_loads(kept);
    // Both probes get the same delay, so being kept is the only thing that can explain the
    // different outcome.
    kept->find_component<Probe>()->invoke("Tick", 0.5f);
    rig.a().invoke("Tick", 0.5f);
    load_scene("Other");
    rig.engine->run_frames(60);
    EXPECT_TRUE(entries("A:Tick").empty());
    EXPECT_EQ(entries("K:Tick").size(), 1u);
}

TEST(DelayedCalls, UnknownMethodIsAnErrorAtTheCall) {
    DelayRig rig;
    try {
        // The name is checked when the call is scheduled, not a second later when it would run, so
        // the error reaches the code that misspelt it.
        rig.a().invoke("NoSuchMethod", 1.0f);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Probe"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("NoSuchMethod"), std::string::npos);
    }
    EXPECT_THROW(rig.a().invoke_repeating("Nope", 0, 1), EngineError);
    // The method exists here; it is the interval of 0 that is refused, while a first delay of 0 is
    // allowed.
    EXPECT_THROW(rig.a().invoke_repeating("Tick", 0, 0), EngineError);
}

TEST(DelayedCalls, AnErrorInACallIsTracedAndLaterCallsStillRun) {
    DelayRig rig;
    // Both calls are due in the same frame with Fail scheduled first, so Tick is the one an
    // escaping error would lose.
    rig.a().invoke("Fail", 0.1f);
    rig.a().invoke("Tick", 0.1f);
    rig.engine->run_frames(10);
    EXPECT_EQ(rig.errors().size(), 1u);
    EXPECT_EQ(entries("A:Tick").size(), 1u);
}

}  // namespace
}  // namespace sr::tests
