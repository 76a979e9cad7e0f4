#include "platform/math.h"

#include <cmath>

namespace sr {

namespace {
Quat axis_angle(double ax, double ay, double az, double degrees) {
    double h = deg_to_rad(degrees) * 0.5, s = std::sin(h);
    return Quat{static_cast<float>(ax * s), static_cast<float>(ay * s), static_cast<float>(az * s),
                static_cast<float>(std::cos(h))};
}
}  // namespace

Quat Quat::from_euler(float x_deg, float y_deg, float z_deg) {
    // z first, then x, then y: q = qy * qx * qz.
    return axis_angle(0, 1, 0, y_deg) * axis_angle(1, 0, 0, x_deg) * axis_angle(0, 0, 1, z_deg);
}

float Quat::yaw() const {
    // The heading of the rotated forward axis (+z) in the ground plane, clockwise seen from above.
    Vec3 f = rotate(Vec3{0, 0, 1});
    if (f.x == 0.0f && f.z == 0.0f) return 0.0f;
    double a = rad_to_deg(std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)));
    if (a <= -180.0) a += 360.0;
    return static_cast<float>(a);
}

Quat Quat::operator*(const Quat& o) const {
    return Quat{w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v' = v + 2w(u x v) + 2 u x (u x v), u = (x, y, z)
    float tx = 2.0f * (y * v.z - z * v.y);
    float ty = 2.0f * (z * v.x - x * v.z);
    float tz = 2.0f * (x * v.y - y * v.x);
    return Vec3{v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
}

Quat Quat::inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n == 0.0f) return Quat{};
    return Quat{-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0.0f || !std::isfinite(n)) return Quat{};
    return Quat{x / n, y / n, z / n, w / n};
}

}  // namespace sr
