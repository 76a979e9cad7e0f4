#include "frontend/input_mapper.h"

#include <algorithm>
#include <iostream>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/input.h"
#include "engine/world.h"
#include "frontend/advert_overlay.h"
#include "frontend/replay_recorder.h"
#include "frontend/ui_painter.h"
#include "platform/vehicle.h"

namespace sr {

namespace {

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

}  // namespace

InputMapper::InputMapper(Engine& engine, ReplayRecorder* recorder) : engine_(engine), recorder_(recorder) {}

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

int InputMapper::scheme() const {
    int found = 0;
    engine_.world().visit_active([&](GameObject& o) {
        if (auto* controls = o.find_component<OnScreenControls>()) {
            found = controls->scheme();
            return true;
        }
        return false;
    });
    return found;
}

bool InputMapper::handle(const SDL_Event& e, const Letterbox& box, int window_w) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11) return true;
            if (e.key.repeat == 0) key(e.key.keysym.sym, down);
            return false;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) press(static_cast<float>(e.button.x), static_cast<float>(e.button.y), box);
            return false;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) release(static_cast<float>(e.button.x), static_cast<float>(e.button.y), box);
            return false;
        case SDL_MOUSEMOTION: {
            auto x = static_cast<float>(e.motion.x);
            if (held_control_ == "wheel") {
                engine_.input().set_wheel((x - drag_start_x_) / drag_half_width_);
            } else if (scheme() == 1 && window_w > 0) {
                float half = static_cast<float>(window_w) / 2;
                mouse_tilt_ = std::clamp((x - half) / (half * 0.8f), -1.0f, 1.0f);
            }
            return false;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has the focus never arrive here.
                engine_.input().release_all();
                tilt_left_ = tilt_right_ = false;
                held_control_.clear();
                if (Button* b = pressed_.get() ? pressed_->find_component<Button>() : nullptr) b->pressed = false;
                pressed_ = nullptr;
            }
            return false;
        default:
            return false;
    }
}

void InputMapper::key(SDL_Keycode code, bool down) {
    if (const char* name = key_name(code)) {
        engine_.input().set_key(name, down);
        return;
    }
    if (code == SDLK_q) tilt_left_ = down;
    if (code == SDLK_e) tilt_right_ = down;
    if (!down) return;
    if (engine_.host().overlay() != DesktopHost::Overlay::None) return;
    if (code == SDLK_h) tap_button_calling(horn_handler);
    if (code == SDLK_p) {
        // On the pause dialog P resumes; elsewhere it pauses.
        bool paused = false;
        engine_.world().for_each_active<Button>([&](Button& b) {
            for (const auto& h : b.on_click)
                if (is_resume_method(h.method)) paused = true;
        });
        tap_button_calling(paused ? resume_handler : pause_handler);
    }
}

void InputMapper::tap_button_calling(bool (*wanted)(const std::string&, const std::string&)) {
    GameObject* target = nullptr;
    engine_.world().for_each_active<Button>([&](Button& b) {
        if (target) return;
        for (const auto& h : b.on_click)
            if (wanted(h.class_name, h.method)) target = &b.object();
    });
    if (target) tap(*target);
}

void InputMapper::tap(GameObject& button) {
    if (recorder_) recorder_->click(button.path());
    try {
        engine_.click(button.ref());
    } catch (const std::exception& e) {
        std::cerr << "schoolrun: tap on " << button.path() << ": " << e.what() << "\n";
    }
}

void InputMapper::press(float x, float y, const Letterbox& box) {
    DesktopHost& host = engine_.host();
    bool video = host.overlay() == DesktopHost::Overlay::RewardedVideo;
    if (AdvertOverlay::tap(host, box, x, y)) {
        if (video && host.overlay() == DesktopHost::Overlay::None) video_skipped_ = true;
        return;
    }
    GameObject* element = UiPainter::element_at(engine_, box, x, y);
    for (GameObject* o = element; o; o = o->parent().get()) {
        std::string_view control = control_of(*o);
        if (control.empty()) continue;
        held_control_ = std::string(control);
        if (control == "wheel") {
            UiRect r;
            UiPainter::rect_of(*o, r);
            drag_start_x_ = x;
            drag_half_width_ = std::max(1.0f, box.to_window(r).w / 2);
        } else {
            engine_.input().set_button(control, true);
        }
        return;
    }
    if (GameObject* button = UiPainter::button_at(engine_, box, x, y)) {
        pressed_ = button->ref();
        button->find_component<Button>()->pressed = true;
    }
}

void InputMapper::release(float x, float y, const Letterbox& box) {
    if (!held_control_.empty()) {
        if (held_control_ == "wheel")
            engine_.input().set_wheel(0.0f);  // the wheel springs back when let go
        else
            engine_.input().set_button(held_control_, false);
        held_control_.clear();
        return;
    }
    GameObject* was = pressed_.get();
    pressed_ = nullptr;
    if (!was) return;
    if (Button* b = was->find_component<Button>()) b->pressed = false;
    // A tap counts when it ends on the button it began on.
    if (was->active_in_hierarchy() && UiPainter::button_at(engine_, box, x, y) == was) tap(*was);
}

void InputMapper::before_frame() {
    float tilt = 0.0f;
    if (tilt_left_ != tilt_right_)
        tilt = tilt_left_ ? -1.0f : 1.0f;
    else if (scheme() == 1)
        tilt = mouse_tilt_;
    engine_.input().set_tilt(tilt);
}

bool InputMapper::take_video_skipped() {
    bool skipped = video_skipped_;
    video_skipped_ = false;
    return skipped;
}

}  // namespace sr
