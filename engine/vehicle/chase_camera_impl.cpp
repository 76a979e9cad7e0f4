/*
 * Keeps a smoothed position and heading behind a target object. Setting a target traces the change
 * and jumps to it; follow then eases both values towards the target's current pose at each call.
 * Without a target the last values stay as they are.
 */
#include "engine/vehicle/chase_camera_impl.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/trace.h"

namespace sr {

void ChaseCamera::set_target(Ref<GameObject> target) {
    target_ = target;
    GameObject* t = target.get();
    Engine::current()
        .trace()
        .event(TraceEvent::CameraTarget)
        .str("path", object().path())
        .str("target", t ? t->path() : "");
    // The follow state lives in the derived class, hence the cast.
    if (auto* self = dynamic_cast<ChaseCameraImpl*>(this)) self->snap();
}

namespace {

// Where the camera wants to be for a target at this pose.
Vec3 wanted_position(const GameObject& target, float distance) {
    Vec3 p = target.position();
    Vec3 forward = target.rotation().rotate({0, 0, 1});
    return {p.x - forward.x * distance, p.y, p.z - forward.z * distance};
}

// Brings an angle into -180 up to but not including 180: 190 becomes -170. fmod keeps the sign of
// its input, so negative remainders need the extra turn.
float wrap_degrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

void ChaseCameraImpl::snap() {
    GameObject* t = target_.get();
    if (!t) return;
    follow_position_ = wanted_position(*t, distance);
    follow_yaw_ = t->rotation().yaw();
    following_ = true;
}

void ChaseCameraImpl::follow(float dt) {
    GameObject* t = target_.get();
    if (!t) return;
    // With smoothing 0 the factor below would be 0 and the camera would never move, so it jumps
    // instead.
    if (!following_ || smoothing <= 0.0f) {
        snap();
        return;
    }
    // Exponential easing: the same catch-up whatever the step length.
    float k = 1.0f - std::exp(-smoothing * dt);
    Vec3 want = wanted_position(*t, distance);
    follow_position_.x += (want.x - follow_position_.x) * k;
    follow_position_.y += (want.y - follow_position_.y) * k;
    follow_position_.z += (want.z - follow_position_.z) * k;
    // Wrapping the difference takes the short way round: from 170 to -170 it is 20 degrees, not
    // -340.
    follow_yaw_ = wrap_degrees(follow_yaw_ + wrap_degrees(t->rotation().yaw() - follow_yaw_) * k);
}

}  // namespace sr
