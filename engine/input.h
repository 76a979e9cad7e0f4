#pragma once
// The player's input for this frame, fed by the window or by a script: keys held, the
// device tilt, the on-screen steering wheel and the on-screen buttons held down.
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Input {
public:
    // Key names: "left" "right" "up" "down" "escape" "space", or a letter ("a" .. "z").
    void set_key(std::string_view key, bool held);
    bool key_held(std::string_view key) const;
    // The device's back key is Escape on the desktop.
    bool back_key_held() const { return key_held("escape"); }

    void set_tilt(float tilt);  // clamped to -1..1
    float tilt() const { return tilt_; }
    void set_wheel(float wheel);  // clamped to -1..1; -1 full left
    float wheel() const { return wheel_; }

    // On-screen buttons held down ("left", "right", "accelerate", "brake"), by name.
    void set_button(std::string_view button, bool pressed);
    bool button_pressed(std::string_view button) const;

    void release_all();

private:
    std::vector<std::string> keys_;
    std::vector<std::string> buttons_;
    float tilt_ = 0.0f;
    float wheel_ = 0.0f;
};

}  // namespace sr
