#pragma once
// Small value types shared by the game logic and the engine: vectors, rotations, colours.
// The ground plane is x/z; y points up. Angles in the helpers are degrees.

namespace sr {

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
