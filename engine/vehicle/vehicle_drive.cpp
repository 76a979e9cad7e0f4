#include "engine/vehicle/vehicle_drive.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "platform/math.h"

namespace sr {

namespace {

// Moves value towards target by at most step.
float approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

float steering_input(const Input& input, int scheme) {
    switch (scheme) {
        case 1:
            return input.tilt();
        case 2:
            return input.wheel();
        default: {
            float s = 0.0f;
            if (input.key_held("right") || input.button_pressed("right")) s += 1.0f;
            if (input.key_held("left") || input.button_pressed("left")) s -= 1.0f;
            return s;
        }
    }
}

}  // namespace

void VehicleDrive::drive(b2Body& body, const Input& input, int scheme, bool held, float dt) {
    if (held) {
        speed_ = 0.0f;
        steering_ = 0.0f;
        throttle_ = braking_ = false;
        return;
    }
    // The body's local +y is the object's forward (+z), its local +x the object's right.
    b2Vec2 forward = body.GetWorldVector(b2Vec2(0.0f, 1.0f));
    b2Vec2 right = body.GetWorldVector(b2Vec2(1.0f, 0.0f));
    b2Vec2 velocity = body.GetLinearVelocity();
    float v = b2Dot(velocity, forward);
    float lateral = b2Dot(velocity, right);

    bool throttle = input.key_held("up") || input.button_pressed("accelerate");
    bool braking = input.key_held("down") || input.button_pressed("brake");
    if (throttle && !braking) {
        v = v < 0.0f ? approach(v, 0.0f, brake * dt) : approach(v, max_speed, acceleration * dt);
    } else if (braking && !throttle) {
        v = v > 0.0f ? approach(v, 0.0f, brake * dt) : approach(v, -reverse_speed, acceleration * dt);
    } else {
        v = approach(v, 0.0f, 0.5f * acceleration * dt);  // rolling to a stop
    }
    lateral *= std::max(0.0f, 1.0f - grip * dt);

    float steer = std::clamp(steering_input(input, scheme), -1.0f, 1.0f);
    // Full turning from a third of the top speed on; backwards the car turns the other way.
    float speed_factor = std::clamp(v / (max_speed / 3.0f), -1.0f, 1.0f);
    // Steering right turns clockwise seen from above: a negative Box2D angle.
    float omega = deg_to_rad(-steer * turn_rate) * speed_factor;

    body.SetLinearVelocity(v * forward + lateral * right);
    body.SetAngularVelocity(omega);
    speed_ = v;
    steering_ = steer;
    throttle_ = throttle;
    braking_ = braking;
}

}  // namespace sr
