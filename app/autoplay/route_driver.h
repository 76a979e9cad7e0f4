#pragma once
// Follows a planned path as a player would: throttle and brake keys, and the on-screen
// steering wheel. Steering is pure pursuit (aim at a point a little way ahead on the path);
// speed is held below what the next corner and the goal allow.
#include <vector>

#include "engine/roads/road_graph.h"

namespace sr::autoplay {

using roads::LevelPlan;
using roads::Point;
using roads::RoadGraph;

struct VehicleState {
    Point position;
    float yaw_deg = 0;  // clockwise from north
    float speed = 0;    // forwards, metres per second
};

struct DriveCommand {
    bool throttle = false;
    bool brake = false;
    float wheel = 0;  // -1 full left .. 1 full right
};

// The vehicle's own limits, read from its drive.
struct VehicleLimits {
    float max_speed = 14;
    float turn_rate_deg = 90;  // at full steering from a third of the top speed on
    float length = 10;
};

class RouteDriver {
public:
    // `pace` scales the cruising speed (1: the driver's usual).
    RouteDriver(VehicleLimits limits, float pace);

    // A new path; `goal_along` is the distance along it where the vehicle should arrive.
    void set_path(std::vector<Point> path, float goal_along);
    bool has_path() const { return !path_.empty(); }

    DriveCommand step(const VehicleState& state);

    // How far the vehicle is from its path, and whether it ran past the end.
    float off_path() const { return off_path_; }
    bool past_end() const;

private:
    float speed_limit(float along) const;
    Point point_at(float along) const;

    VehicleLimits limits_;
    float cruise_;
    float corner_speed_;
    std::vector<Point> path_;
    std::vector<float> at_;  // distance along the path of each point
    float goal_along_ = 0;
    std::size_t segment_ = 0;
    float along_ = 0;
    float off_path_ = 0;
};

// The length of a path from its start.
float path_length(const std::vector<Point>& path);

}  // namespace sr::autoplay
