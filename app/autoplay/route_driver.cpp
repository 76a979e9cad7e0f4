#include "app/autoplay/route_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace sr::autoplay {

namespace {

constexpr float planned_deceleration = 3.5f;  // metres per second squared the driver plans to brake with
constexpr float arrival_speed = 4.5f;         // speed at the goal, where the zone takes the vehicle
constexpr float search_ahead = 40;            // metres ahead the closest point is looked for

float dot(Point a, Point b) { return a.x * b.x + a.z * b.z; }
Point sub(Point a, Point b) { return {a.x - b.x, a.z - b.z}; }
float length(Point a) { return std::sqrt(dot(a, a)); }

}  // namespace

float path_length(const std::vector<Point>& path) {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += length(sub(path[i], path[i - 1]));
    return total;
}

RouteDriver::RouteDriver(VehicleLimits limits, float pace)
    : limits_(limits),
      cruise_(std::min(limits.max_speed, limits.max_speed * 0.8f * pace)),
      // A right-angle corner at the speed where the vehicle turns its tightest circle, and
      // a little more for vehicles that turn fast.
      corner_speed_(std::clamp(limits.max_speed / 3.0f * 1.3f, 4.0f, 7.0f)) {}

void RouteDriver::set_path(std::vector<Point> path, float goal_along) {
    path_ = std::move(path);
    at_.assign(path_.size(), 0);
    for (std::size_t i = 1; i < path_.size(); ++i) at_[i] = at_[i - 1] + length(sub(path_[i], path_[i - 1]));
    goal_along_ = goal_along;
    segment_ = 0;
    along_ = 0;
    off_path_ = 0;
}

bool RouteDriver::past_end() const { return !path_.empty() && along_ >= at_.back() - 0.5f; }

Point RouteDriver::point_at(float along) const {
    if (along <= 0) return path_.front();
    for (std::size_t i = 1; i < path_.size(); ++i) {
        if (along <= at_[i]) {
            float seg = at_[i] - at_[i - 1];
            float t = seg > 0 ? (along - at_[i - 1]) / seg : 0;
            return {path_[i - 1].x + (path_[i].x - path_[i - 1].x) * t,
                    path_[i - 1].z + (path_[i].z - path_[i - 1].z) * t};
        }
    }
    return path_.back();
}

float RouteDriver::speed_limit(float along) const {
    float limit = cruise_;
    // Corners ahead: the turn at each point where the path bends.
    for (std::size_t i = 1; i + 1 < path_.size(); ++i) {
        float ahead = at_[i] - along;
        // Held until the whole vehicle is round the corner, so it does not run wide.
        if (ahead < -(limits_.length + 4) || ahead > 80) continue;
        Point a = sub(path_[i], path_[i - 1]), b = sub(path_[i + 1], path_[i]);
        float la = length(a), lb = length(b);
        if (la < 1e-3f || lb < 1e-3f) continue;
        float c = std::clamp(dot(a, b) / (la * lb), -1.0f, 1.0f);
        float angle = std::acos(c);
        if (angle < 0.35f) continue;
        // Sharper turns are taken slower; a right-angle turn at the corner speed.
        float v_corner = corner_speed_ * std::clamp(1.6f - angle / pi * 1.2f, 0.6f, 1.4f);
        limit = std::min(limit, std::sqrt(v_corner * v_corner + 2 * planned_deceleration * std::max(0.0f, ahead)));
    }
    float to_goal = goal_along_ - along;
    limit =
        std::min(limit, std::sqrt(arrival_speed * arrival_speed + 2 * planned_deceleration * std::max(0.0f, to_goal)));
    return limit;
}

DriveCommand RouteDriver::step(const VehicleState& state) {
    DriveCommand cmd;
    if (path_.size() < 2) return cmd;
    // The closest point on the path, looked for from where the vehicle was, forwards only.
    float best = 1e9f;
    std::size_t best_segment = segment_;
    float best_along = along_;
    for (std::size_t i = segment_; i + 1 < path_.size(); ++i) {
        if (at_[i] > along_ + search_ahead) break;
        Point a = path_[i], b = path_[i + 1];
        Point ab = sub(b, a);
        float len2 = dot(ab, ab);
        float t = len2 > 0 ? std::clamp(dot(sub(state.position, a), ab) / len2, 0.0f, 1.0f) : 0;
        Point q{a.x + ab.x * t, a.z + ab.z * t};
        float d = length(sub(state.position, q));
        if (d < best - 1e-4f) {
            best = d;
            best_segment = i;
            best_along = at_[i] + t * std::sqrt(len2);
        }
    }
    segment_ = best_segment;
    along_ = std::max(along_, best_along);
    off_path_ = best;

    // Pure pursuit from the vehicle's centre, which is where it turns about.
    float v = std::max(0.0f, state.speed);
    float lookahead = std::clamp(0.8f * v + 4.0f + 0.25f * limits_.length, 6.0f, 16.0f);
    Point aim = point_at(along_ + lookahead);
    Point d = sub(aim, state.position);
    float yaw = deg_to_rad_stepwise(state.yaw_deg);
    Point forward{std::sin(yaw), std::cos(yaw)};
    Point right{std::cos(yaw), -std::sin(yaw)};
    float lateral = dot(d, right);
    float dist2 = std::max(1.0f, dot(d, d));
    float curvature = 2.0f * lateral / dist2;                          // positive: turn right
    if (dot(d, forward) < 0) curvature = lateral >= 0 ? 0.5f : -0.5f;  // aim behind: turn hard
    float factor = std::clamp(v / (limits_.max_speed / 3.0f), 0.05f, 1.0f);
    float max_omega = deg_to_rad_stepwise(limits_.turn_rate_deg) * factor;
    float omega = std::max(v, 1.0f) * curvature;
    cmd.wheel = std::clamp(omega / max_omega, -1.0f, 1.0f);

    float target = speed_limit(along_);
    // Still turning onto the path's direction: no faster than through a corner.
    Point dir = sub(path_[segment_ + 1], path_[segment_]);
    float dl = length(dir);
    if (dl > 1e-3f && dot(dir, forward) / dl < 0.97f) target = std::min(target, corner_speed_);
    // Off the line, slow down until back on it.
    if (off_path_ > 3) target = std::min(target, std::max(3.0f, 8.0f - off_path_));
    if (state.speed < target - 0.2f)
        cmd.throttle = true;
    else if (state.speed > target + 0.8f && state.speed > 0.5f)
        cmd.brake = true;
    return cmd;
}

}  // namespace sr::autoplay
