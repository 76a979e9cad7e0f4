#pragma once
// The level countdown in whole minutes and seconds: ticks once a second of game time, shows
// "MM : SS" and a time bar, blinks in the last thirty seconds and fails the level when the
// time is up.
#include <cstdint>
#include <string>

#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class LevelManage;

class timer : public Behaviour {
public:
    std::int32_t minutes = 0;  // minutes left; the scene sets the start
    std::int32_t seconds = 0;  // seconds left within the minute
    bool check = false;        // start by itself before the first frame

private:
    std::int32_t minutesBackup = 0;  // the start values, for reStart
    std::int32_t secondsBackup = 0;
    bool End = false;     // the time is up
    float actual = 0;     // the total start time in seconds: the bar's denominator
    float remianing = 0;  // the time left in seconds

public:
    Ref<Image> timeBar;  // may be absent
    Ref<Text> timeText;  // may be absent

private:
    Ref<LevelManage> lm;
    std::int32_t a = 1;       // 1 while the minute roll-over is allowed
    std::int32_t b = 1;       // 1 while the end can still be detected
    bool enddialouge = true;  // the level manager's failure is still to be called
    bool paused = false;      // pause() cancelled the tick; resume() restarts it

public:
    void on_start() override;
    void on_update() override;

    void setTime(std::int32_t minutes_value, std::int32_t seconds_value);
    void start();
    // The tick: one second less, shown.
    void timeStart();
    // "MM : SS"; in the last thirty seconds it also starts a blink.
    std::string getTime();
    // Shows the text and the bar again after a blink.
    void fade();
    // Back to the start values, counting again.
    void reStart();
    // Stands still where it is, with neither roll-over nor end.
    void stop();
    void pause();
    void resume();
    // Zero time: the next frame ends the countdown.
    void reset();
    bool isEnd() const { return End; }
    std::int32_t getMinute() const { return minutes; }
    std::int32_t getSecond() const { return seconds; }

    static void describe(Describe<timer>& d);

private:
    void set_alpha(float alpha);
};

}  // namespace sr
