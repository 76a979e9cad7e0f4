#pragma once
// The chase camera of our vehicle package: follows its target's position and heading,
// smoothed, for the window to draw from. Setting a target snaps the follow state to it; the
// vehicle system eases it after every fixed step.
#include "platform/math.h"
#include "platform/vehicle.h"

namespace sr {

class ChaseCameraImpl : public ChaseCamera {
public:
    float distance = 0.0f;   // metres behind the target along its heading
    float smoothing = 4.0f;  // how fast the camera catches up, per second (0: at once)

    // Where the camera looks from, in the ground plane, and its heading in degrees (the
    // target's yaw, smoothed). Valid once it has had a target.
    Vec3 follow_position() const { return follow_position_; }
    float follow_yaw() const { return follow_yaw_; }
    bool following() const { return following_; }

    // Eases the follow state towards the target over dt seconds.
    void follow(float dt);
    // Jumps to the target at once.
    void snap();

private:
    friend class ChaseCamera;
    Vec3 follow_position_{};
    float follow_yaw_ = 0.0f;
    bool following_ = false;
};

}  // namespace sr
