/*
 * Counts down through a chain of single waits: on_start starts Wait, Wait calls CountDown after a
 * second, and CountDown starts the next Wait unless the time is up or the count was stopped. The
 * frame step only draws the shared Minutes and Seconds.
 */
#include "level_flow/time_counter.h"

#include <charconv>
#include <string>

namespace sr {
namespace {

// The float in its shortest decimal form: 1 reads "1", 10 reads "10".
std::string shortest(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string's end is taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void TimeCounter::on_start() { start_routine(Wait()); }

Routine TimeCounter::Wait() {
    co_await wait_seconds(1.0f);
    CountDown();
}

void TimeCounter::CountDown() {
    if (stopped) return;
    if (!(Seconds > 0)) {
        // With nothing left to borrow from, the time is up: without this a start (or stop)
        // at 0:00 would turn into -1:60 and never end.
        if (Minutes <= 0) {
            TimesUpDialog->set_active(true);
            Minutes = 0;
            Seconds = 0;
            return;
        }
        // Borrows a minute: 2:00 becomes 1:60 here and 1:59 two steps below, before a frame can
        // draw it.
        Seconds = 60;
        Minutes = Minutes - 1;
    }
    if (Minutes >= 0) Seconds = Seconds - 1;
    // 0:01 has just become 0:00, so the end comes in this tick, without another Wait.
    if (Minutes <= 0 && Seconds <= 0) {
        TimesUpDialog->set_active(true);
        Minutes = 0;
        Seconds = 0;
        return;
    }
    start_routine(Wait());
}

void TimeCounter::on_update() {
    if (Seconds < 10) TimerText->set_text(shortest(Minutes) + ":0" + shortest(Seconds));
    if (Seconds > 9) TimerText->set_text(shortest(Minutes) + ":" + shortest(Seconds));
}

void TimeCounter::MinusMinute() { Minutes = Minutes - 1; }

void TimeCounter::MinusSeconds() { Seconds = Seconds - 1; }

void TimeCounter::StopTimer() {
    Minutes = 0;
    Seconds = 0;
    // Without the flag the pending CountDown would find 0:00 and switch the times-up dialog on.
    stopped = true;
}

void TimeCounter::describe(Describe<TimeCounter>& d) {
    d.field("TimerText", &TimeCounter::TimerText)
        .field("Minutes", &TimeCounter::Minutes)
        .field("Seconds", &TimeCounter::Seconds)
        .field("TimesUpDialog", &TimeCounter::TimesUpDialog)
        .method("CountDown", &TimeCounter::CountDown)
        .method("MinusMinute", &TimeCounter::MinusMinute)
        .method("MinusSeconds", &TimeCounter::MinusSeconds)
        .method("StopTimer", &TimeCounter::StopTimer);
}

}  // namespace sr
