#pragma once
// The player's keyboard, mouse and touches, turned into the engine's input: keys held, the
// tilt, the on-screen wheel and buttons, and taps on UI buttons (which run their handlers
// through Engine::click when released over the same button).
//
//   arrows / WASD   throttle, brake and steering (the left/right keys steer in scheme 0)
//   Q / E           tilt left / right while held; in scheme 1 the mouse's x position tilts
//                   while its right button is held (so reaching for a button never steers)
//   H               the horn button
//   P               the pause button, or resume on the pause dialog; nothing on an end dialog
//   Escape          the device's back key, which the game reads; in a level it also does what
//                   P does; on an advert it leaves the advert. Space is passed on as it is
// The on-screen controls (children LeftMove, RightMove, Accelerate, Brake of the object with
// the OnScreenControls) are held with the mouse or a finger; SteeringWheel is turned by
// dragging sideways. Touches are followed finger by finger.
//
// While the game is covered (an advert showing, or the session's set_covered) no key, tap
// or drag reaches it; only the overlay hears the taps and Escape.
#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/letterbox.h"
#include "platform/ref.h"

namespace sr {

class Engine;
class GameObject;
class ReplayRecorder;

class InputMapper {
public:
    explicit InputMapper(Engine& engine, ReplayRecorder* recorder = nullptr);

    // One event, with window coordinates already in the renderer's pixels (w x h). Returns
    // true when the player asked for full screen (F11).
    bool handle(const SDL_Event& event, const Letterbox& box, int w, int h);
    // Sets the tilt for the coming frame from Q/E, else the mouse while its right button is
    // held, else the device's own tilt when it reports one.
    void before_frame();
    // The device's orientation as a tilt from -1 to 1 (the page reads the phone's sensor);
    // clear_device_tilt when it stops reporting.
    void set_device_tilt(float tilt) { device_tilt_ = tilt; }
    void clear_device_tilt() { device_tilt_.reset(); }
    // Lets go of every key, pointer and on-screen control held: they count as released.
    void release_everything();
    // While covered, nothing reaches the game (the overlay's taps and Escape still work).
    void set_covered(bool covered) { covered_ = covered; }

    // The on-screen control an object is ("left", "right", "accelerate", "brake", "wheel"),
    // or "" when it is none.
    static std::string_view control_of(const GameObject& object);
    // The scheme of the scene's on-screen controls (0 when there are none).
    static int scheme_of(Engine& engine);
    // Whether the package shows a control in a scheme: the arrows in scheme 0 and the wheel in
    // scheme 2 only; the pedals always.
    static bool shown_in_scheme(std::string_view control, int scheme);

private:
    // The mouse, or one finger on a touch screen: each holds its own control or button, so
    // one thumb can steer while the other holds the pedal.
    struct Pointer {
        Ref<GameObject> pressed;  // the UI button held down
        std::string control;      // the on-screen control held down
        float drag_start_x = 0.0f, drag_half_width = 1.0f;
    };
    void key(SDL_Keycode code, bool down);
    void press(Pointer& pointer, float x, float y, const Letterbox& box);
    void move(Pointer& pointer, float x);
    void release(Pointer& pointer, float x, float y, const Letterbox& box);
    // The level's pause key: resume on the pause dialog, nothing on an end-of-level dialog,
    // else the pause button (nothing where there is none).
    void pause_or_resume();
    // Taps the first active button whose handler calls a method of this name; false when none.
    bool tap_button_calling(bool (*wanted)(const std::string& class_name, const std::string& method));
    // Whether an active button's handler calls a method of this name.
    bool button_calling(bool (*wanted)(const std::string& class_name, const std::string& method)) const;
    bool game_covered() const;
    void tap(GameObject& button);
    int scheme() const { return scheme_of(engine_); }

    Engine& engine_;
    ReplayRecorder* recorder_;
    Pointer mouse_;
    std::map<SDL_FingerID, Pointer> fingers_;
    bool tilt_left_ = false, tilt_right_ = false;
    bool mouse_tilting_ = false;  // the right button is held: the mouse tilts
    float mouse_x_ = 0.0f;        // the mouse's last position across the window, in pixels
    int width_ = 0;               // the window's width at the last event
    bool covered_ = false;
    std::optional<float> device_tilt_;
};

}  // namespace sr
