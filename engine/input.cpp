/*
 * Keeps held keys and buttons as lists of names and the two analogue values as floats. Each setter
 * overwrites its part of the state, which then stays until another setter or release_all changes
 * it.
 */
#include "engine/input.h"

#include <algorithm>

namespace sr {

namespace {
// A name is stored at most once, so a repeated press adds nothing and one release clears it.
void set_in(std::vector<std::string>& held, std::string_view name, bool on) {
    auto it = std::find(held.begin(), held.end(), name);
    if (on && it == held.end()) held.emplace_back(name);
    if (!on && it != held.end()) held.erase(it);
}
float clamp_unit(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

void Input::set_key(std::string_view key, bool held) { set_in(keys_, key, held); }
bool Input::key_held(std::string_view key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }
void Input::set_tilt(float tilt) { tilt_ = clamp_unit(tilt); }
void Input::set_wheel(float wheel) { wheel_ = clamp_unit(wheel); }
void Input::set_button(std::string_view button, bool pressed) { set_in(buttons_, button, pressed); }
bool Input::button_pressed(std::string_view button) const {
    return std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end();
}
void Input::release_all() {
    keys_.clear();
    buttons_.clear();
    tilt_ = 0.0f;
    wheel_ = 0.0f;
}

}  // namespace sr
