#pragma once
// The city's road graph (content/roads.json) and the routes planned over it: along the roads,
// in the right-hand lane, never turning back on a road. The self-driving player follows them;
// the window's minimap draws them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sr::roads {

struct Point {
    float x = 0, z = 0;
};

// What the route file says of one level: where its route targets and zones live.
struct LevelPlan {
    int level = 0;
    std::string targets;  // the object whose children are the route targets, in order
    std::string zones;    // the object whose children are the level's zones
};

class RoadGraph {
public:
    // Reads the graph; throws std::runtime_error naming the file and what is wrong.
    static RoadGraph load(const std::filesystem::path& file);

    // A path in the right-hand lane from a vehicle at `from` heading `yaw_deg` (clockwise
    // from north) to the road point nearest `goal`, running on past it by `run_on` metres.
    // Roads through one of `avoid` (zones that must not be entered yet) are taken only when
    // there is no other way. Empty when the goal cannot be reached.
    std::vector<Point> plan(Point from, float yaw_deg, Point goal, const std::vector<Point>& avoid, float run_on) const;

    const LevelPlan* level(int number) const;
    float lane_offset() const { return lane_offset_; }

private:
    struct Arc {
        int from = 0, to = 0;
        int edge = 0;  // the undirected road it runs along
        float length = 0;
        Point dir;
    };
    struct OnArc {
        int arc = -1;
        float along = 0;     // metres from the arc's start
        float distance = 0;  // from the point to the arc
    };
    OnArc nearest(Point p, std::optional<Point> heading) const;
    std::vector<Point> in_lane(const std::vector<Point>& centre) const;

    std::vector<Point> nodes_;
    std::vector<Arc> arcs_;
    std::vector<LevelPlan> levels_;
    float lane_offset_ = 4;
};

}  // namespace sr::roads
