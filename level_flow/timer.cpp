/*
 * Splits a countdown between a repeating tick and the frame step: timeStart takes a second off and
 * redraws, while on_update borrows a minute at zero seconds or detects the end. The fields a and b
 * switch those two frame checks on and off. The end takes two frames: one sets End, the next calls
 * the level manager's LevelField, and enddialouge keeps that to one call per run.
 */
#include "level_flow/timer.h"

#include <string>

#include "level_flow/level_manage.h"
#include "platform/application.h"

namespace sr {
namespace {

// Built by appending to a fresh string: gcc 12 warns a false -Wrestrict on "0" + std::string.
std::string two_digits(std::int32_t n) {
    std::string digits = std::to_string(n);
    return n <= 9 ? std::string(1, '0').append(digits) : digits;
}

}  // namespace

void timer::on_start() {
    lm = find_first_active<LevelManage>();
    enddialouge = true;
    // Saved here as well as in setTime(), which is not called when check is false; reStart() needs
    // the values either way.
    minutesBackup = minutes;
    secondsBackup = seconds;
    if (check) {
        setTime(minutes, seconds);
        start();
    }
    // 1 minute 30 seconds gives 90. Setting it after start() is early enough, since the first tick
    // comes half a second later.
    actual = static_cast<float>(seconds + minutes * 60);
    remianing = static_cast<float>(seconds + minutes * 60);
}

void timer::setTime(std::int32_t minutes_value, std::int32_t seconds_value) {
    minutes = minutes_value;
    seconds = seconds_value;
    minutesBackup = minutes_value;
    secondsBackup = seconds_value;
    if (timeBar) timeBar->set_fill_amount(1.0f);
}

void timer::start() {
    b = 1;
    enddialouge = true;
    a = 1;
    End = false;
    paused = false;
    invoke_repeating("timeStart", 0.5f, 1.0f);
}

void timer::timeStart() {
    // Only the seconds go down here; the minute roll-over is the frame step's.
    seconds -= 1;
    // Without a text getTime() is not called here, so the bar does not blink either.
    if (timeText) timeText->set_text(getTime());
    remianing = static_cast<float>(seconds + minutes * 60);
    // With 45 of 90 seconds left the bar is half full.
    if (timeBar) timeBar->set_fill_amount(remianing / actual);
}

void timer::on_update() {
    remianing = static_cast<float>(seconds + minutes * 60);
    if (End && enddialouge) {
        lm->LevelField();
        enddialouge = false;
    }
    // Still inside the last minute: there is nothing to borrow and the end is not reached.
    if (minutes <= 0 && seconds > 0) return;
    if (minutes <= 0 && b == 1) {
        minutes = 0;
        seconds = 0;
        End = true;
        // Without this the roll-over test below would turn 0:00 into -1:59 in the same frame.
        a = 2;
        b = 2;
        cancel_invoke("timeStart");
    }
    if (seconds == 0 && a == 1) {
        // 2:00 becomes 1:59.
        minutes -= 1;
        seconds = 59;
    }
}

std::string timer::getTime() {
    if (seconds <= 29 && minutes == 0) {
        // Each tick from 29 seconds down hides text and bar; fade() brings them back after 0.3
        // seconds, before the next tick.
        set_alpha(0.0f);
        invoke("fade", 0.3f);
    }
    return two_digits(minutes) + " : " + two_digits(seconds);
}

void timer::fade() { set_alpha(1.0f); }

void timer::set_alpha(float alpha) {
    if (timeText) {
        Color c = timeText->color();
        c.a = alpha;
        timeText->set_color(c);
    }
    if (timeBar) {
        Color c = timeBar->color();
        c.a = alpha;
        timeBar->set_color(c);
    }
}

void timer::reStart() {
    debug_log("restrt");
    // Cancelled first, so that a restart during a running count does not leave two ticks going.
    cancel_invoke("timeStart");
    minutes = minutesBackup;
    seconds = secondsBackup;
    debug_log(std::to_string(minutes));
    debug_log(std::to_string(minutesBackup));
    End = false;
    // Re-armed as start() does: after an end or a stop the restarted countdown must roll
    // minutes over and end again.
    a = 1;
    b = 1;
    enddialouge = true;
    paused = false;
    invoke_repeating("timeStart", 0.5f, 1.0f);
}

void timer::stop() {
    cancel_invoke("timeStart");
    // With both at 2 the frame step does nothing at zero, so a reset() after stop() does not fail
    // the level.
    a = 2;
    b = 2;
}

void timer::pause() {
    cancel_invoke("timeStart");
    paused = true;
}

void timer::resume() {
    // Only the tick that pause() cancelled comes back; an ended or stopped countdown stays.
    if (!paused) return;
    paused = false;
    // The end can come during a pause, because pause() leaves b at 1: after a reset() the next
    // frame still ends the countdown.
    if (End || b != 1) return;
    invoke_repeating("timeStart", 0.5f, 1.0f);
}

void timer::reset() {
    minutes = 0;
    seconds = 0;
}

void timer::describe(Describe<timer>& d) {
    d.field("minutes", &timer::minutes)
        .field("seconds", &timer::seconds)
        .field("check", &timer::check)
        .field("timeBar", &timer::timeBar)
        .field("timeText", &timer::timeText)
        .optional("timeBar")
        .optional("timeText")
        .method("start", &timer::start)
        .method("timeStart", &timer::timeStart)
        .method("fade", &timer::fade)
        .method("reStart", &timer::reStart)
        .method("stop", &timer::stop)
        .method("pause", &timer::pause)
        .method("resume", &timer::resume)
        .method("reset", &timer::reset);
}

}  // namespace sr
