#pragma once
// Small value types shared by the game logic and the engine: vectors, rotations, colours.
// The ground plane is x/z; y points up. Angles in the helpers are degrees.

namespace sr {

// The one pi of the tree, in float and in double.
inline constexpr float pi = 3.14159265358979f;
inline constexpr double pi_double = 3.14159265358979323846;

// Degrees to radians and back by the one rounded factor pi / 180.
constexpr float deg_to_rad(float degrees) { return degrees * (pi / 180.0f); }
constexpr float rad_to_deg(float radians) { return radians / (pi / 180.0f); }
constexpr double deg_to_rad(double degrees) { return degrees * (pi_double / 180.0); }
constexpr double rad_to_deg(double radians) { return radians / (pi_double / 180.0); }
// The same conversions multiplying first and dividing after, which rounds differently in the
// last bit: the road planner, the autoplay driver, the walkers and the icons have always
// computed them so, and their plans, headings and pictures stay as they were.
constexpr float deg_to_rad_stepwise(float degrees) { return degrees * pi / 180.0f; }
constexpr double rad_to_deg_stepwise(double radians) { return radians * 180.0 / pi_double; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(const Quat&, const Quat&) = default;

    // Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
    static Quat from_euler(float x_deg, float y_deg, float z_deg);
    // Rotation of yaw degrees about the up axis.
    static Quat from_yaw(float y_deg) { return from_euler(0, y_deg, 0); }
    // Heading about the up axis in degrees, in (-180, 180].
    float yaw() const;
    Quat operator*(const Quat& other) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const;
    // The same rotation with unit length (scene files and the logic may give unnormalised numbers).
    Quat normalized() const;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace sr
