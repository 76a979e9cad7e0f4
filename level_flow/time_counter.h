#pragma once
// A second countdown, in float minutes and seconds shown as "M:SS". When the time is up it
// switches its times-up dialog on; it never calls the level manager.
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/timing.h"
#include "platform/ui.h"

namespace sr {

class TimeCounter : public Behaviour {
public:
    Ref<Text> TimerText;
    float Minutes = 0;  // minutes left; the scene sets the start
    float Seconds = 0;  // seconds left within the minute
    Ref<GameObject> TimesUpDialog;

    // Starts the first Wait.
    void on_start() override;
    // Shows the time, every frame.
    void on_update() override;

    // One second of game time, then one tick.
    Routine Wait();
    void CountDown();
    void MinusMinute();
    void MinusSeconds();
    // Stops the count at 0:00; the pending tick then changes nothing.
    void StopTimer();

    static void describe(Describe<TimeCounter>& d);

private:
    bool stopped = false;
};

}  // namespace sr
