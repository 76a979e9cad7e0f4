#pragma once
// Our vehicle package: a simple top-down car on the Box2D body of its object, and (through
// the headers included below) the chase camera and the minimap.
//
// The vehicle system drives every active VehicleDrive once per fixed step, before Box2D
// steps: throttle from "up" (or the on-screen "accelerate" button), brake and then reverse
// from "down" (or "brake"), steering by the scheme of the scene's on-screen controls
// (0: "left"/"right" keys or buttons, 1: the device tilt, 2: the on-screen wheel). Lateral
// grip keeps the car from sliding sideways; turning scales with speed, so a car at rest does
// not turn. A held (kinematic) vehicle stands still. The object needs a RigidBody.
#include "engine/vehicle/chase_camera_impl.h"
#include "engine/vehicle/minimap_impl.h"
#include "platform/scene.h"
#include "platform/vehicle.h"

class b2Body;

namespace sr {

class Input;

class VehicleDrive : public Component {
public:
    float max_speed = 14.0f;     // metres per second, forwards
    float acceleration = 6.0f;   // metres per second squared
    float brake = 12.0f;         // deceleration while braking
    float turn_rate = 90.0f;     // degrees per second at full steering and speed
    float grip = 8.0f;           // how fast sideways sliding dies away, per second
    float reverse_speed = 4.0f;  // metres per second, backwards
    float length = 10.0f;        // for drawing: metres along z
    float width = 3.0f;          // metres along x

    // What the last step did, for the window: forward speed (negative when reversing) and
    // the steering from -1 (full left) to 1 (full right).
    float speed() const { return speed_; }
    float steering() const { return steering_; }
    // Whether the last step had the throttle or the brake held (the window's engine sound).
    bool throttle() const { return throttle_; }
    bool braking() const { return braking_; }

    // One fixed step of dt seconds on the body (called by the vehicle system).
    void drive(b2Body& body, const Input& input, int scheme, bool held, float dt);

private:
    float speed_ = 0.0f;
    float steering_ = 0.0f;
    bool throttle_ = false;
    bool braking_ = false;
};

}  // namespace sr
