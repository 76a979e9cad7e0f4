/*
 * Loads a street network from JSON and plans driving lines over it. Loading turns each two-way
 * road into two opposite arcs that share one edge number. Planning snaps the start and the goal
 * onto arcs, runs Dijkstra over arcs instead of nodes, so that a turn can have a price and turning
 * back can be refused, and then shifts the resulting centre line into the right-hand lane.
 * Planning only reads the graph, so nothing carries over from one route to the next.
 */
#include "engine/roads/road_graph.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <queue>
#include <stdexcept>
#include <vector>

#include "engine/scene_file/json_file.h"
#include "platform/math.h"

namespace sr::roads {

namespace {

constexpr float kTurnCost = 12.0f;      // metres a turn is worth: straight roads win ties
constexpr float kBlockedCost = 1.0e5f;  // a road through a zone that must wait
constexpr float kOnRoad = 6.0f;         // a zone this close to a road lies on it

float dot(Point a, Point b) { return a.x * b.x + a.z * b.z; }
Point sub(Point a, Point b) { return {a.x - b.x, a.z - b.z}; }
Point add(Point a, Point b) { return {a.x + b.x, a.z + b.z}; }
Point scale(Point a, float s) { return {a.x * s, a.z * s}; }
float length(Point a) { return std::sqrt(dot(a, a)); }

// The right of a direction (x east, z north): heading north, the right is east.
Point right_of(Point d) { return {d.z, -d.x}; }

}  // namespace

RoadGraph RoadGraph::load(const std::filesystem::path& file) {
    std::vector<SceneFault> faults;
    auto read = read_json_file(file, file.string(), faults);
    // Thrown before the try block, so the handlers below do not put the file name in front of it.
    if (!read) throw std::runtime_error(describe_faults(faults));
    const nlohmann::json& doc = *read;
    // The library's reason without its "[json.exception.type_error.302] " prefix.
    auto reason = [](const nlohmann::json::exception& e) {
        std::string text = e.what();
        auto bracket = text.find("] ");
        return bracket == std::string::npos ? text : text.substr(bracket + 2);
    };
    RoadGraph g;
    try {
        g.lane_offset_ = doc.at("lane_offset").get<float>();
        // Edges name their nodes by text; this map gives the index into nodes_. When a name is
        // repeated, the later node is the one edges refer to.
        std::map<std::string, int> by_name;
        for (const auto& n : doc.at("nodes")) {
            by_name[n.at("name").get<std::string>()] = static_cast<int>(g.nodes_.size());
            g.nodes_.push_back({n.at("x").get<float>(), n.at("z").get<float>()});
        }
        int edge = 0;
        for (const auto& e : doc.at("edges")) {
            auto a = by_name.find(e.at(0).get<std::string>());
            auto b = by_name.find(e.at(1).get<std::string>());
            if (a == by_name.end() || b == by_name.end())
                throw std::runtime_error("edge " + e.dump() + " names an unknown node");
            // One arc for each driving direction, pushed side by side under the same edge number:
            // edge 3 becomes arcs 6 and 7. The direction is a unit vector, so a dot product with
            // it yields metres along the road.
            for (auto [from, to] : {std::pair{a->second, b->second}, std::pair{b->second, a->second}}) {
                Point d = sub(g.nodes_[static_cast<std::size_t>(to)], g.nodes_[static_cast<std::size_t>(from)]);
                float len = length(d);
                // A road between two equal points would divide by zero in the unit direction
                // below.
                if (len <= 0) throw std::runtime_error("edge " + e.dump() + " has no length");
                g.arcs_.push_back({.from = from, .to = to, .edge = edge, .length = len, .dir = scale(d, 1.0f / len)});
            }
            ++edge;
        }
        for (const auto& l : doc.at("levels"))
            g.levels_.push_back(
                {l.at("level").get<int>(), l.at("targets").get<std::string>(), l.at("zones").get<std::string>()});
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + reason(e));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return g;
}

// Returns a pointer into levels_, so it is good only as long as the graph is. The first entry with
// the number wins; without one the result is null.
const LevelPlan* RoadGraph::level(int number) const {
    for (const auto& l : levels_)
        if (l.level == number) return &l;
    return nullptr;
}

// Projects the point onto each arc, clamped to its two ends, and keeps the lowest score. The score
// is the distance, plus a penalty for pointing away from the heading when one is given. The arc
// stays -1 when the graph is empty or no arc fits the heading.
RoadGraph::OnArc RoadGraph::nearest(Point p, std::optional<Point> heading) const {
    OnArc best;
    float best_score = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < arcs_.size(); ++i) {
        const Arc& a = arcs_[i];
        Point start = nodes_[static_cast<std::size_t>(a.from)];
        float along = std::clamp(dot(sub(p, start), a.dir), 0.0f, a.length);
        float dist = length(sub(p, add(start, scale(a.dir, along))));
        float score = dist;
        if (heading) {
            float agree = dot(*heading, a.dir);
            if (agree < 0.3f) continue;  // never plan a start against the vehicle's heading
            // The penalty grows to 7 metres at the 0.3 limit, about 72 degrees off. An arc 3 m
            // away and aligned scores 3, while one 1 m away with an agreement of 0.5 scores 6 and
            // loses.
            score += 10.0f * (1.0f - agree);
        }
        if (score < best_score) {
            best_score = score;
            // Stores the real distance and not the score, because plan compares it with kOnRoad.
            best = {.arc = static_cast<int>(i), .along = along, .distance = dist};
        }
    }
    return best;
}

std::vector<Point> RoadGraph::plan(Point from, float yaw_deg, Point goal, const std::vector<Point>& avoid,
                                   float run_on) const {
    float yaw = deg_to_rad_stepwise(yaw_deg);
    // The sine goes to x because yaw runs clockwise from north: 0 degrees gives (0, 1), 90 degrees
    // gives (1, 0).
    Point heading{std::sin(yaw), std::cos(yaw)};
    OnArc start = nearest(from, heading);
    OnArc target = nearest(goal, std::nullopt);
    if (start.arc < 0 || target.arc < 0) return {};

    // Where the zones that must wait lie: on which road, how far along it.
    struct Hold {
        int edge;
        Point at;
    };
    std::vector<Hold> holds;
    for (Point z : avoid) {
        OnArc on = nearest(z, std::nullopt);
        // Keeps the undirected edge, so the hold counts in both driving directions. A zone 6 m or
        // more from its nearest road blocks nothing.
        if (on.arc >= 0 && on.distance < kOnRoad) holds.push_back({arcs_[static_cast<std::size_t>(on.arc)].edge, z});
    }
    // The cost of driving arc `a` from `s0` to `s1` metres along it.
    auto cost = [&](int a, float s0, float s1) {
        const Arc& arc = arcs_[static_cast<std::size_t>(a)];
        float c = s1 - s0;
        for (const Hold& h : holds) {
            if (h.edge != arc.edge) continue;
            // Measured in this arc's own direction, since the same zone lies at a different
            // distance along the opposite arc.
            float s = dot(sub(h.at, nodes_[static_cast<std::size_t>(arc.from)]), arc.dir);
            // The zone counts from 8 m before the driven stretch to 8 m after it. With a zone at
            // 50 m, a drive starting at 55 m is charged and one starting at 60 m is not. The
            // charge is large but finite, so a blocked road still serves when no other way exists.
            if (s >= s0 - 8 && s <= s1 + 8) c += kBlockedCost;
        }
        return c;
    };
    // Directions within about 25 degrees of each other count as straight on and cost nothing.
    auto turn = [&](int a, int b) {
        return dot(arcs_[static_cast<std::size_t>(a)].dir, arcs_[static_cast<std::size_t>(b)].dir) > 0.9f ? 0.0f
                                                                                                          : kTurnCost;
    };

    // The goal can be reached along its road in either direction.
    const Arc& t = arcs_[static_cast<std::size_t>(target.arc)];
    // On a 100 m road with the goal 30 m along the target arc, the opposite arc reaches it after
    // 70 m.
    std::vector<std::pair<int, float>> goal_arcs;  // arc, metres along it to the goal
    for (std::size_t i = 0; i < arcs_.size(); ++i)
        if (arcs_[i].edge == t.edge)
            goal_arcs.push_back(
                {static_cast<int>(i), arcs_[i].from == t.from ? target.along : t.length - target.along});

    // Dijkstra over arcs: dist[a] is the cost of arriving at the end of arc a.
    std::vector<float> dist(arcs_.size(), std::numeric_limits<float>::max());
    std::vector<int> prev(arcs_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    const Arc& s = arcs_[static_cast<std::size_t>(start.arc)];
    // Only the rest of the start arc is charged, from where the vehicle stands.
    dist[static_cast<std::size_t>(start.arc)] = cost(start.arc, start.along, s.length);
    queue.push({dist[static_cast<std::size_t>(start.arc)], start.arc});

    float best = std::numeric_limits<float>::max();
    int best_last = -1;  // the arc before the goal arc (-1: the goal is ahead on the start arc)
    int best_goal = -1;
    float best_along = 0;
    // A goal ahead on the start arc needs no junction. Its cost is only the first candidate: if a
    // hold makes it dear, a way round the block can still beat it.
    for (auto [g, along] : goal_arcs)
        if (g == start.arc && along >= start.along) {
            best = cost(g, start.along, along);
            best_goal = g;
            best_along = along;
        }
    while (!queue.empty()) {
        auto [d, a] = queue.top();
        queue.pop();
        // An improved arc is pushed again and its old entry stays in the queue, so outdated
        // entries are skipped here. Costs are not negative, so an entry already as dear as the
        // best route cannot improve it.
        if (d > dist[static_cast<std::size_t>(a)] || d >= best) continue;
        const Arc& arc = arcs_[static_cast<std::size_t>(a)];
        for (std::size_t i = 0; i < arcs_.size(); ++i) {
            const Arc& next = arcs_[i];
            // Comparing nodes also rules out returning by a second road that joins the same two
            // nodes. At a dead end no arc follows.
            if (next.from != arc.to || next.to == arc.from) continue;  // no turning back
            int n = static_cast<int>(i);
            // Ending part-way along the next arc is priced apart from driving it to its end, which
            // the lines after this loop do for the search.
            for (auto [g, along] : goal_arcs) {
                if (g != n) continue;
                float total = d + turn(a, n) + cost(n, 0, along);
                if (total < best) {
                    best = total;
                    best_last = a;
                    best_goal = n;
                    best_along = along;
                }
            }
            float nd = d + turn(a, n) + cost(n, 0, next.length);
            // Strictly cheaper only, so the start arc is not re-entered and its prev stays -1,
            // which ends the walk back below.
            if (nd < dist[i]) {
                dist[i] = nd;
                prev[i] = a;
                queue.push({nd, n});
            }
        }
    }
    if (best_goal < 0) return {};

    std::vector<int> chain;
    // Empty when the goal lies ahead on the start arc, because best_last is then -1.
    for (int a = best_last; a >= 0; a = prev[static_cast<std::size_t>(a)]) chain.push_back(a);
    std::reverse(chain.begin(), chain.end());
    std::vector<Point> centre;
    centre.push_back(add(nodes_[static_cast<std::size_t>(s.from)], scale(s.dir, start.along)));
    for (int a : chain) centre.push_back(nodes_[static_cast<std::size_t>(arcs_[static_cast<std::size_t>(a)].to)]);
    const Arc& g = arcs_[static_cast<std::size_t>(best_goal)];
    Point goal_point = add(nodes_[static_cast<std::size_t>(g.from)], scale(g.dir, best_along));
    // Leaves out a goal within a centimetre of the last node; so short a piece would give in_lane
    // no dependable direction.
    if (length(sub(goal_point, centre.back())) > 0.01f) centre.push_back(goal_point);
    centre.push_back(add(goal_point, scale(g.dir, run_on)));
    return in_lane(centre);
}

std::vector<Point> RoadGraph::in_lane(const std::vector<Point>& centre) const {
    // Shift every piece to the right by the lane offset; corners meet where the shifted
    // pieces cross.
    std::vector<Point> out;
    std::vector<Point> dirs;
    for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
        Point d = sub(centre[i + 1], centre[i]);
        float len = length(d);
        // A piece of no length, such as a run_on of 0 makes, borrows the direction of the piece
        // before it, or north when it is the first.
        dirs.push_back(len > 0 ? scale(d, 1.0f / len) : (dirs.empty() ? Point{0, 1} : dirs.back()));
    }
    if (dirs.empty()) return centre;
    out.push_back(add(centre[0], scale(right_of(dirs[0]), lane_offset_)));
    for (std::size_t i = 1; i + 1 < centre.size(); ++i) {
        Point a = dirs[i - 1], b = dirs[i];
        Point n = right_of(a), m = right_of(b);
        float c = dot(a, b);
        if (c > 0.999f) {
            out.push_back(add(centre[i], scale(n, lane_offset_)));
            continue;
        }
        // Bisector of the two shifted lines.
        Point bis = add(n, m);
        float bl = length(bis);
        // On a full reversal the two right-hand normals cancel and there is no bisector, so the
        // incoming piece's offset is used.
        if (bl < 1e-3f) {
            out.push_back(add(centre[i], scale(n, lane_offset_)));
            continue;
        }
        bis = scale(bis, 1.0f / bl);
        // Lengthens the offset so that the corner is lane_offset_ away from both pieces. For a
        // right angle and an offset of 4 the dot product is 0.707 and k is 5.66. The floor of 0.2
        // keeps a sharp corner within five times the offset.
        float k = lane_offset_ / std::max(0.2f, dot(bis, n));
        out.push_back(add(centre[i], scale(bis, k)));
    }
    out.push_back(add(centre.back(), scale(right_of(dirs.back()), lane_offset_)));
    return out;
}

}  // namespace sr::roads
