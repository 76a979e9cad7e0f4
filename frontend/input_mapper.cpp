/*
 * Turns SDL events into state on the engine's input (keys, buttons, wheel, tilt) and into clicks
 * on UI buttons. Events enter through handle(), which sends them to key() or to press(), move()
 * and release() with the mouse's or finger's own Pointer; that Pointer remembers what the press
 * took hold of until the release. Shortcut keys look a button up by its handler and share tap()
 * with the pointers. Tilt sources are only noted as events arrive, and before_frame() folds them
 * into one value, so it has to run after the events and before the engine frame.
 */
#include "frontend/input_mapper.h"

#include <algorithm>
#include <iostream>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/input.h"
#include "engine/store/progress_store.h"
#include "engine/world.h"
#include "frontend/advert_overlay.h"
#include "frontend/replay_recorder.h"
#include "frontend/ui_painter.h"
#include "platform/vehicle.h"
#include "scene_helpers/own_keys.h"

namespace sr {

namespace {

// Null means the game has no name for the key, and key() goes on to try it as a shortcut.
const char* key_name(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT:
        case SDLK_a:
            return "left";
        case SDLK_RIGHT:
        case SDLK_d:
            return "right";
        case SDLK_UP:
        case SDLK_w:
            return "up";
        case SDLK_DOWN:
        case SDLK_s:
            return "down";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_SPACE:
            return "space";
        default:
            return nullptr;
    }
}

bool horn_handler(const std::string& class_name, const std::string&) { return class_name == "HornButton"; }
bool pause_handler(const std::string&, const std::string& method) { return is_pause_method(method); }
bool resume_handler(const std::string&, const std::string& method) { return is_resume_method(method); }
// The buttons of the completion and failure dialogs: a level that has ended has nothing to pause.
bool level_end_handler(const std::string&, const std::string& method) {
    return method == "Next" || method == "OnNext" || method == "Restart" || method == "OnRestart";
}

}  // namespace

InputMapper::InputMapper(Engine& engine, ReplayRecorder* recorder) : engine_(engine), recorder_(recorder) {}

// Only a direct child of the controls object counts, so a like-named object elsewhere in the scene
// is no control. The views returned point at string literals and outlive the object.
std::string_view InputMapper::control_of(const GameObject& object) {
    GameObject* parent = object.parent().get();
    if (!parent || !parent->find_component<OnScreenControls>()) return "";
    const std::string& n = object.name();
    if (n == "LeftMove") return "left";
    if (n == "RightMove") return "right";
    if (n == "Accelerate") return "accelerate";
    if (n == "Brake") return "brake";
    if (n == "SteeringWheel") return "wheel";
    return "";
}

bool InputMapper::shown_in_scheme(std::string_view control, int scheme) {
    if (control == "left" || control == "right") return scheme == 0;
    if (control == "wheel") return scheme == 2;
    return true;
}

int InputMapper::scheme_of(Engine& engine) {
    int found = 0;
    engine.world().visit_active([&](GameObject& o) {
        if (auto* controls = o.find_component<OnScreenControls>()) {
            found = controls->scheme();
            return true;
        }
        return false;
    });
    return found;
}

bool InputMapper::handle(const SDL_Event& e, const Letterbox& box, int w, int h) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11) return true;
            // A held key sends repeated downs; without this test a held P would pause and resume
            // over and over.
            if (e.key.repeat == 0) key(e.key.keysym.sym, down);
            return false;
        }
        // Mouse events that SDL makes from touches are left out: the fingers come on their own.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            mouse_x_ = static_cast<float>(e.button.x);
            width_ = w;
            if (e.button.button == SDL_BUTTON_LEFT)
                press(mouse_, static_cast<float>(e.button.x), static_cast<float>(e.button.y), box);
            else if (e.button.button == SDL_BUTTON_RIGHT && !game_covered())
                mouse_tilting_ = true;
            return false;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            if (e.button.button == SDL_BUTTON_LEFT)
                release(mouse_, static_cast<float>(e.button.x), static_cast<float>(e.button.y), box);
            else if (e.button.button == SDL_BUTTON_RIGHT)
                mouse_tilting_ = false;
            return false;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouse_x_ = static_cast<float>(e.motion.x);
            width_ = w;
            move(mouse_, static_cast<float>(e.motion.x));
            return false;
        case SDL_FINGERDOWN:
            // Touch positions run from 0 to 1, so 0.25 across a 1280 pixel window is x = 320. A
            // finger not yet in the map gets a fresh Pointer.
            press(fingers_[e.tfinger.fingerId], e.tfinger.x * static_cast<float>(w),
                  e.tfinger.y * static_cast<float>(h), box);
            return false;
        case SDL_FINGERMOTION:
            // A finger still down after release_everything() is no longer in the map; its moves
            // and its lift are ignored until it touches again.
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
                move(it->second, e.tfinger.x * static_cast<float>(w));
            return false;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                release(it->second, e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h), box);
                fingers_.erase(it);
            }
            return false;
        case SDL_WINDOWEVENT:
            // Keys and buttons let go while another window has the focus never arrive here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_everything();
            return false;
        default:
            return false;
    }
}

bool InputMapper::game_covered() const { return covered_ || engine_.host().overlay() != DesktopHost::Overlay::None; }

// A UI button held by a pointer loses its pressed flag without a tap. Each Pointer is reset too,
// so a mouse button let go later finds nothing to release.
void InputMapper::release_everything() {
    engine_.input().release_all();
    tilt_left_ = tilt_right_ = false;
    mouse_tilting_ = false;
    auto let_go = [](Pointer& p) {
        if (Button* b = p.pressed.get() ? p.pressed->find_component<Button>() : nullptr) b->pressed = false;
        p = Pointer{};
    };
    let_go(mouse_);
    for (auto& [id, finger] : fingers_) let_go(finger);
    fingers_.clear();
}

void InputMapper::key(SDL_Keycode code, bool down) {
    DesktopHost& host = engine_.host();
    // Tested before game_covered(), which is true while an advert shows and would swallow the key.
    if (code == SDLK_ESCAPE && down && host.overlay() != DesktopHost::Overlay::None) {
        // Back on an advert leaves the advert (a video without its reward); the game does not
        // see the key, as a phone's back key goes to the advert showing.
        if (host.overlay() == DesktopHost::Overlay::RewardedVideo)
            host.skip();
        else
            host.close_interstitial();
        return;
    }
    // A covered game hears no key; those held when it was covered were let go then.
    if (game_covered()) return;
    if (const char* name = key_name(code)) {
        engine_.input().set_key(name, down);
        // The phone's back key pauses a level and resumes it, as P does.
        if (code == SDLK_ESCAPE && down) pause_or_resume();
        return;
    }
    // Q and E need the key up as well, so they come before the return that keeps the one-shot
    // shortcuts to key downs.
    if (code == SDLK_q) tilt_left_ = down;
    if (code == SDLK_e) tilt_right_ = down;
    if (!down) return;
    if (code == SDLK_h) tap_button_calling(horn_handler);
    if (code == SDLK_c) {
        ProgressStore& store = engine_.store();
        store.set(own_keys::north_up, store.get(own_keys::north_up) == 0 ? 1 : 0);
    }
    if (code == SDLK_p) pause_or_resume();
}

// The order matters: a pause button may still be active behind a dialog, and trying it first would
// pause again instead of resuming, or pause a level that has ended.
void InputMapper::pause_or_resume() {
    if (tap_button_calling(resume_handler)) return;
    if (button_calling(level_end_handler)) return;
    tap_button_calling(pause_handler);
}

bool InputMapper::button_calling(bool (*wanted)(const std::string&, const std::string&)) const {
    bool found = false;
    engine_.world().for_each_active<Button>([&](Button& b) {
        for (const auto& h : b.on_click)
            if (wanted(h.class_name, h.method)) found = true;
    });
    return found;
}

bool InputMapper::tap_button_calling(bool (*wanted)(const std::string&, const std::string&)) {
    GameObject* target = nullptr;
    // The button is only picked during the walk and clicked after it, because a click runs
    // handlers that may change the objects being visited. The first matching button wins.
    engine_.world().for_each_active<Button>([&](Button& b) {
        if (target) return;
        for (const auto& h : b.on_click)
            if (wanted(h.class_name, h.method)) target = &b.object();
    });
    if (target) tap(*target);
    return target != nullptr;
}

void InputMapper::tap(GameObject& button) {
    // Recorded before the click, so a handler that throws still leaves its tap in the replay.
    if (recorder_) recorder_->click(button.path());
    try {
        engine_.click(button.ref());
    } catch (const std::exception& e) {
        std::cerr << "schoolrun: tap on " << button.path() << ": " << e.what() << "\n";
    }
}

void InputMapper::press(Pointer& pointer, float x, float y, const Letterbox& box) {
    if (AdvertOverlay::tap(engine_.host(), box, x, y) || game_covered()) return;
    GameObject* element = UiPainter::element_at(engine_, box, x, y);
    // The element hit may lie inside a control, so its parents are tried too. A control found here
    // wins over a button at the same point.
    for (GameObject* o = element; o; o = o->parent().get()) {
        std::string_view control = control_of(*o);
        if (control.empty()) continue;
        pointer.control = std::string(control);
        if (control == "wheel") {
            UiRect r;
            UiPainter::rect_of(*o, r);
            pointer.drag_start_x = x;
            // The drag is in window pixels, so the wheel's rectangle is converted from reference
            // units. A wheel 400 wide at scale 0.5 is 200 pixels, its half 100, and a drag of 50
            // to the right makes move() set 0.5. The floor of one pixel keeps move() from dividing
            // by zero.
            pointer.drag_half_width = std::max(1.0f, box.to_window(r).w / 2);
        } else {
            engine_.input().set_button(control, true);
        }
        return;
    }
    if (GameObject* button = UiPainter::button_at(engine_, box, x, y)) {
        pointer.pressed = button->ref();
        button->find_component<Button>()->pressed = true;
    }
}

// The drag is measured from where the press began, not from the wheel's centre, so taking hold of
// the wheel off-centre does not turn it.
void InputMapper::move(Pointer& pointer, float x) {
    if (pointer.control == "wheel" && !game_covered())
        engine_.input().set_wheel((x - pointer.drag_start_x) / pointer.drag_half_width);
}

void InputMapper::release(Pointer& pointer, float x, float y, const Letterbox& box) {
    if (!pointer.control.empty()) {
        if (pointer.control == "wheel")
            engine_.input().set_wheel(0.0f);  // the wheel springs back when let go
        else
            engine_.input().set_button(pointer.control, false);
        pointer.control.clear();
        return;
    }
    // Read and cleared before tap() runs any handler, so the pointer no longer holds the button by
    // then.
    GameObject* was = pointer.pressed.get();
    pointer.pressed = nullptr;
    if (!was) return;
    if (Button* b = was->find_component<Button>()) b->pressed = false;
    // A tap counts when it ends on the button it began on.
    if (was->active_in_hierarchy() && UiPainter::button_at(engine_, box, x, y) == was) tap(*was);
}

void InputMapper::before_frame() {
    float tilt = 0.0f;
    // Q and E together cancel out and fall through to the mouse or the device, just as with
    // neither held. When no source tilts, 0 is set, so the last frame's tilt does not linger.
    if (tilt_left_ != tilt_right_) {
        tilt = tilt_left_ ? -1.0f : 1.0f;
    } else if (mouse_tilting_ && width_ > 0 && scheme() == 1) {
        // In the tilt scheme the mouse across the window stands for the tilted device.
        float half = static_cast<float>(width_) / 2;
        // Full tilt comes before the window's edge: at 1280 pixels wide the half is 640 and full
        // tilt lies 512 from the middle, so x = 896 gives 0.5 and 1152 or more gives 1.
        tilt = std::clamp((mouse_x_ - half) / (half * 0.8f), -1.0f, 1.0f);
    } else if (device_tilt_ && scheme() == 1) {
        tilt = *device_tilt_;
    }
    engine_.input().set_tilt(tilt);
}

}  // namespace sr
