#include "scene_helpers/first_run_hint.h"

#include "platform/store.h"
#include "platform/vehicle.h"
#include "scene_helpers/own_keys.h"

namespace sr {

std::string FirstRunHint::how_to_drive(int scheme) {
    const char* steer[] = {"用左右箭头按钮或 ← → 键转向 · Steer with the arrow buttons or ← →",
                           "倾斜手机（或 Q / E 键）转向 · Tilt to steer, or Q / E",
                           "拖动方向盘转向 · Drag the wheel to steer"};
    return std::string(steer[scheme >= 0 && scheme <= 2 ? scheme : 0]) +
           "\n踩油门和刹车（或 ↑ ↓ 键） · Pedals or ↑ ↓ to go and brake"
           "\n开到 1 号标记 · Now drive to marker 1";
}

void FirstRunHint::on_create() {
    if (store_get_int(own_keys::hints_seen) != 0) game_object()->set_active(false);
}

void FirstRunHint::on_update() {
    // The controls in play are looked up again only when they go (a vehicle switched): a search
    // of the whole scene every frame cost more than the rest of the frame.
    if (!controls_ || !controls_->game_object()->active_in_hierarchy())
        controls_ = find_first_active<OnScreenControls>();
    // The scheme can change under the hint (the settings' starting scheme, the scheme button).
    int scheme = controls_ ? controls_->scheme() : 0;
    if (scheme == shown_scheme_) return;
    shown_scheme_ = scheme;
    Line->set_text(how_to_drive(scheme));
}

void FirstRunHint::Dismiss() {
    store_set_int(own_keys::hints_seen, 1);
    game_object()->set_active(false);
}

void FirstRunHint::describe(Describe<FirstRunHint>& d) {
    d.field("Line", &FirstRunHint::Line).method("Dismiss", &FirstRunHint::Dismiss);
}

}  // namespace sr
