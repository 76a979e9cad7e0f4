// The two countdowns: timer (MM : SS, time bar, blink, fails the level) and TimeCounter
// (M:SS, times-up dialog).
#include <gtest/gtest.h>

#include <string>

#include "engine/components.h"
#include "engine/engine.h"
#include "level_flow/time_counter.h"
#include "level_flow/timer.h"
#include "platform/timing.h"
#include "platform/ui.h"
#include "tests/level_flow/level_scene.h"

namespace sr::tests {
namespace {

// Builds a scene holding one timer with its bar and text, and opens it without running a frame, so
// the tests count frames from the very start. The builder lambda captures its settings by value
// and does not lean on this function's locals. Passing check as false gives a timer that is not
// started.
EnginePtr open_timer(int minutes, int seconds, bool check = true) {
    auto e = make_engine(with_extra([=](Engine& s) {
        Ref<GameObject> o = s.create_object("Countdown");
        Ref<GameObject> bar = s.create_object("Bar", o);
        Ref<GameObject> text = s.create_object("Text", o);
        auto& t = o->add_component<timer>();
        t.minutes = minutes;
        t.seconds = seconds;
        t.check = check;
        t.timeBar = ref_to(bar->add_component<ImageImpl>());
        t.timeText = ref_to(text->add_component<TextImpl>());
    }));
    e->open_scene("Zorv City");
    return e;
}

timer& countdown(Engine& e) { return *e.find("Countdown")->get_component<timer>(); }
std::string shown(Engine& e) { return e.find("Countdown/Text")->get_component<Text>()->text(); }
float bar(Engine& e) { return e.find("Countdown/Bar")->get_component<Image>()->fill_amount(); }
float text_alpha(Engine& e) { return e.find("Countdown/Text")->get_component<Text>()->color().a; }
// A failed level is recognised by its sound: one "fail" one-shot on BusLevel stands for one
// failure, so a count of 2 means the level failed twice.
int failures(Engine& e) { return count_events(e, "one_shot", {{"path", "BusLevel"}, {"clip", "fail"}}); }

// Ticks land on frame 31 (0.5 s after the start before the first frame), then every 60 frames.
constexpr int first_tick = 31;
// Tick 1 is frame 31, tick 2 frame 91, tick 15 frame 871 and tick 45 frame 2671.
constexpr int tick_frame(int k) { return first_tick + 60 * (k - 1); }

TEST(Timer, FortyFiveSecondsTickBlinkFromTwentyNineAndFailTheLevelOnce) {
    auto e = open_timer(0, 45);
    e->run_frames(first_tick - 1);
    EXPECT_EQ(shown(*e), "");
    e->run_frame();
    EXPECT_EQ(shown(*e), "00 : 44");
    // The bar shows the time left over the starting time, so the first of 45 ticks leaves 44/45.
    EXPECT_FLOAT_EQ(bar(*e), 44.0f / 45.0f);

    e->run_frames(tick_frame(15) - first_tick);
    EXPECT_EQ(shown(*e), "00 : 30");
    EXPECT_EQ(text_alpha(*e), 1.0f);
    e->run_frames(60);
    EXPECT_EQ(shown(*e), "00 : 29");
    EXPECT_EQ(text_alpha(*e), 0.0f);
    EXPECT_EQ(e->find("Countdown/Bar")->get_component<Image>()->color().a, 0.0f);
    // The blink lasts 18 frames, which is 0.3 s at 60 frames a second: the text is still hidden
    // after 17 and back on the next.
    e->run_frames(17);
    EXPECT_EQ(text_alpha(*e), 0.0f);
    e->run_frame();  // 0.3 s later
    EXPECT_EQ(text_alpha(*e), 1.0f);

    // The distance is taken from the engine's own frame count, so the frames spent on the blink
    // checks above need no adding up.
    e->run_frames(tick_frame(45) - static_cast<int>(e->frame()));
    EXPECT_EQ(shown(*e), "00 : 00");
    e->run_frame();  // the first frame step ends the countdown
    EXPECT_TRUE(countdown(*e).isEnd());
    // Reaching the end and failing the level are two separate frame steps, so isEnd() is already
    // true one frame before the failure is heard.
    EXPECT_EQ(failures(*e), 0);
    e->run_frame();  // the second calls the failure
    EXPECT_EQ(failures(*e), 1);
    e->run_frames(100);
    EXPECT_EQ(failures(*e), 1);
    EXPECT_EQ(shown(*e), "00 : 00");
}

TEST(Timer, TheFirstTickAfterAWholeMinuteStartShowsFiftyEight) {
    // A whole-minute start skips the 59: 10 minutes go straight to 09 : 58. The rows also pin the
    // zero padding of single-digit minutes.
    for (auto [minutes, text] : {std::pair{10, "09 : 58"}, std::pair{1, "00 : 58"}, std::pair{12, "11 : 58"}}) {
        SCOPED_TRACE(minutes);
        auto e = open_timer(minutes, 0);
        e->run_frames(first_tick);
        EXPECT_EQ(shown(*e), text);
    }
}

TEST(Timer, StandsStillWhileTimeIsFrozenAndTicksOnAfterwards) {
    auto e = open_timer(0, 45);
    e->run_frames(first_tick);
    set_time_scale(0.0f);
    e->run_frames(300);
    EXPECT_EQ(shown(*e), "00 : 44");
    EXPECT_FLOAT_EQ(bar(*e), 44.0f / 45.0f);
    set_time_scale(1.0f);
    // A full 60 frames are given after the freeze because the 300 frozen frames bring the next
    // tick no closer.
    e->run_frames(60);
    EXPECT_EQ(shown(*e), "00 : 43");
}

TEST(Timer, ARestartAfterTheEndCountsDownAndEndsAgain) {
    auto e = open_timer(0, 2);
    // The ticks of a two-second countdown fall on frames 31 and 91; two more frames take it
    // through its end and the failure.
    e->run_frames(tick_frame(2) + 2);
    EXPECT_EQ(failures(*e), 1);
    countdown(*e).reStart();
    EXPECT_EQ(count_events(*e, "log", {{"text", "restrt"}}), 1);
    EXPECT_EQ(countdown(*e).getSecond(), 2);
    // After a restart the half-second lead-in applies again: 30 frames to the first tick and 60 to
    // the second make 90.
    e->run_frames(90);
    EXPECT_EQ(shown(*e), "00 : 00");
    e->run_frames(2);
    EXPECT_EQ(failures(*e), 2);
}

// A restart after an end rolls the minutes over again, as a fresh start does.
TEST(Timer, ARestartAfterTheEndRollsTheMinutesOverAgain) {
    auto e = open_timer(1, 0);
    e->run_frames(5);
    // Only 5 frames have run, so no tick has come yet. It is reset() that brings the end on here.
    countdown(*e).reset();
    e->run_frames(3);
    ASSERT_TRUE(countdown(*e).isEnd());
    countdown(*e).reStart();
    e->run_frames(first_tick);
    EXPECT_EQ(shown(*e), "00 : 58");
    EXPECT_FALSE(countdown(*e).isEnd());
}

TEST(Timer, ResumeRestartsTheTickThatPauseCancelledButNotAfterAStop) {
    auto e = open_timer(0, 45);
    e->run_frames(first_tick + 10);
    countdown(*e).pause();
    e->run_frames(200);
    EXPECT_EQ(shown(*e), "00 : 44");
    countdown(*e).resume();
    // At the pause 50 frames were left before the next tick, yet 30 are enough here: resuming
    // starts a new half-second delay instead of finishing the old one.
    e->run_frames(30);
    EXPECT_EQ(shown(*e), "00 : 43");

    countdown(*e).pause();
    countdown(*e).stop();
    // After stop() the earlier pause no longer counts, so this resume must start nothing. A stop
    // is not an end either, as isEnd() stays false.
    countdown(*e).resume();
    e->run_frames(200);
    EXPECT_EQ(shown(*e), "00 : 43");
    EXPECT_FALSE(countdown(*e).isEnd());
}

// A resume with no pause before it adds no second tick to the running one.
TEST(Timer, AResumeWithoutAPauseLeavesTheTickAlone) {
    auto e = open_timer(0, 45);
    e->run_frames(first_tick + 10);
    countdown(*e).resume();
    e->run_frames(60);
    EXPECT_EQ(shown(*e), "00 : 43");
    // The two writes are the ticks on frames 31 and 91. A second tick started by the resume at
    // frame 41 would write a third time, around frame 71.
    EXPECT_EQ(count_events(*e, "text", {{"path", "Countdown/Text"}}), 2);
}

TEST(Timer, ATimeOfZeroEndsAtOnceEvenWhenNotStarted) {
    // The check for the end does not depend on the timer being started: one frame finds the time
    // at zero and the next fails the level.
    auto e = open_timer(0, 0, false);
    e->run_frames(2);
    EXPECT_TRUE(countdown(*e).isEnd());
    EXPECT_EQ(failures(*e), 1);
}

// Puts the counter and its text on one object and creates the dialog switched off, so that
// times_up() can show the moment it is switched on.
EnginePtr open_counter(float minutes, float seconds) {
    auto e = make_engine(with_extra([=](Engine& s) {
        Ref<GameObject> o = s.create_object("Counter");
        Ref<GameObject> dialog = s.create_object("TimesUp", {}, false);
        auto& c = o->add_component<TimeCounter>();
        c.TimerText = ref_to(o->add_component<TextImpl>());
        c.Minutes = minutes;
        c.Seconds = seconds;
        c.TimesUpDialog = dialog;
    }));
    e->open_scene("Zorv City");
    return e;
}

std::string counter_text(Engine& e) { return e.find("Counter")->get_component<Text>()->text(); }
bool times_up(Engine& e) { return e.find("TimesUp")->active_self(); }

TEST(TimeCounter, ShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        float minutes, seconds;
        const char* text;
    };
    for (Case c :
         {Case{.minutes = 0, .seconds = 10, .text = "0:10"}, Case{.minutes = 1, .seconds = 5, .text = "1:05"},
          Case{.minutes = 10, .seconds = 0, .text = "10:00"}, Case{.minutes = 2, .seconds = 30, .text = "2:30"}}) {
        SCOPED_TRACE(c.text);
        auto e = open_counter(c.minutes, c.seconds);
        // One frame is enough because the starting time is shown before the first tick. Seconds
        // are padded to two digits and minutes are not.
        e->run_frame();
        EXPECT_EQ(counter_text(*e), c.text);
    }
}

TEST(TimeCounter, TicksOnceASecondAndSwitchesTheDialogOnAtZeroWithoutFailingTheLevel) {
    auto e = open_counter(2, 0);
    e->run_frames(60);
    EXPECT_EQ(counter_text(*e), "2:00");
    // The first tick comes on frame 61 and its text shows on frame 62, so the display runs one
    // frame behind the tick.
    e->run_frames(2);
    EXPECT_EQ(counter_text(*e), "1:59");
    // Tick k falls on frame 1 + 60k, so the text of tick 119 shows on frame 7142; 62 frames have
    // been run already.
    e->run_frames(1 + 60 * 119 + 1 - 62);  // the frame after the 119th tick
    EXPECT_EQ(counter_text(*e), "0:01");
    EXPECT_FALSE(times_up(*e));
    e->run_frames(60);
    EXPECT_TRUE(times_up(*e));
    e->run_frames(120);
    EXPECT_EQ(counter_text(*e), "0:00");
    EXPECT_EQ(failures(*e), 0);
}

TEST(TimeCounter, StopTimerHoldsAtZeroAndThePendingTickChangesNothing) {
    auto e = open_counter(0, 10);
    e->run_frames(30);
    // The stop comes at frame 30, before the first tick. The text drops to 0:00, but the dialog
    // stays off because the time did not run out.
    e->find("Counter")->get_component<TimeCounter>()->StopTimer();
    e->run_frames(200);
    EXPECT_EQ(counter_text(*e), "0:00");
    EXPECT_FALSE(times_up(*e));
}

TEST(TimeCounter, AStartAtZeroEndsAtTheFirstTick) {
    auto e = open_counter(0, 0);
    // Zero is not acted on at the start: the dialog waits for the first tick on frame 61. The time
    // then holds at 0:00 and does not go negative.
    e->run_frames(62);
    EXPECT_TRUE(times_up(*e));
    e->run_frames(200);
    EXPECT_EQ(counter_text(*e), "0:00");
}

}  // namespace
}  // namespace sr::tests
