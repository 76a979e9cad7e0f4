// The roads the self-driving player plans over are free: no kerb, building or wall of the
// city stands in a lane, and every zone of every route lies on a road of the graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/colliders.h"
#include "engine/store/progress_store.h"
#include "tests/content/content_fixture.h"

namespace sr::tests {
namespace {

// Checks the road graph in roads.json against the real scenes, on the ground plane of x and z.
// Edges name their two end nodes, so both tests first index the nodes by name. One test collects
// the city's solid boxes and walks both lanes of each edge past them. The other opens the city
// once per level of the graph and compares its zones with the edges, the route targets and the
// route's tags.
struct Point {
    float x, z;
};

// Parsed afresh on each call. A missing or broken file makes parse throw, which fails the test
// that asked for it.
nlohmann::json roads() {
    std::ifstream in(content_dir() / "roads.json");
    return nlohmann::json::parse(in);
}

// Solid boxes of the city in the world (the vehicles and the barriers' arms aside).
struct Solid {
    std::string path;
    Vec3 position;
    Quat rotation;
    // Not owned: the box belongs to its game object, so a Solid must not outlive the open scene.
    const BoxCollider* box;
    // Turns the offset into the box's own frame, so a rotated building is tested by its true
    // sides; height is ignored. With a margin of 1.6, a box 4 wide centred on its object holds
    // points less than 3.6 from the middle.
    bool contains(Point p, float margin) const {
        Vec3 local = rotation.inverse().rotate(Vec3{p.x - position.x, 0, p.z - position.z});
        return std::fabs(local.x - box->center_x) < box->width / 2 + margin &&
               std::fabs(local.z - box->center_z) < box->depth / 2 + margin;
    }
};

// Walks down from the root named City; the lambda is a std::function because it calls itself.
// Triggers are left out, since they block nothing.
std::vector<Solid> city_solids(Engine& e) {
    std::vector<Solid> solids;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        for (const auto& c : o.components())
            if (auto* b = dynamic_cast<const BoxCollider*>(c.get()); b && !b->is_trigger())
                solids.push_back({o.path(), o.position(), o.rotation(), b});
        for (const Ref<GameObject>& child : o.children())
            if (child) visit(*child);
    };
    for (const Ref<GameObject>& root : e.roots())
        if (root && root->name() == "City") visit(*root);
    return solids;
}

TEST(Roads, EveryLaneIsClearOfKerbsBuildingsAndWalls) {
    Content c;
    Engine& e = c.engine;
    e.store().set("LevelNo", 1);
    e.store().set("CarNo", 7);
    e.open_scene("Zorv City");
    std::vector<Solid> solids = city_solids(e);
    // With no boxes every lane would count as clear, so the walk must have found some first.
    ASSERT_GT(solids.size(), 16u);

    nlohmann::json graph = roads();
    float lane = graph.at("lane_offset").get<float>();
    std::map<std::string, Point> nodes;
    for (const auto& n : graph.at("nodes")) nodes[n.at("name")] = {n.at("x").get<float>(), n.at("z").get<float>()};
    const float half_bus = 1.6f;  // half the widest vehicle, and a little room
    for (const auto& edge : graph.at("edges")) {
        Point a = nodes.at(edge.at(0)), b = nodes.at(edge.at(1));
        // The two ends of an edge must lie apart, as the direction is divided by this length.
        float len = std::hypot(b.x - a.x, b.z - a.z);
        Point dir{(b.x - a.x) / len, (b.z - a.z) / len};
        // A quarter turn on the ground: heading along +z, (0, 1), the right is +x, (1, 0).
        Point right{dir.z, -dir.x};
        // One-metre steps leave no gap, since the margin of 1.6 reaches past the next step. An
        // edge of 10.5 m is sampled up to 10, and the margin covers its last half metre.
        for (float s = 0; s <= len; s += 1.0f) {
            for (float side : {-lane, lane}) {
                Point p{a.x + dir.x * s + right.x * side, a.z + dir.z * s + right.z * side};
                for (const Solid& solid : solids)
                    ASSERT_FALSE(solid.contains(p, half_bus)) << solid.path << " stands in the lane of " << edge.dump()
                                                              << " at (" << p.x << ", " << p.z << ")";
            }
        }
    }
}

TEST(Roads, EveryRouteZoneLiesOnARoadOfTheGraph) {
    Content c;
    nlohmann::json graph = roads();
    std::map<std::string, Point> nodes;
    for (const auto& n : graph.at("nodes")) nodes[n.at("name")] = {n.at("x").get<float>(), n.at("z").get<float>()};
    // Distance to the nearest edge, with t clamped so that the foot stays between the ends. For an
    // edge from (0, 0) to (10, 0), the point (12, 3) gives t = 1.2, clamped to 1, and a distance
    // of about 3.6.
    auto distance_to_graph = [&](Point p) {
        float best = 1e9f;
        for (const auto& edge : graph.at("edges")) {
            Point a = nodes.at(edge.at(0)), b = nodes.at(edge.at(1));
            float vx = b.x - a.x, vz = b.z - a.z;
            float t = std::clamp(((p.x - a.x) * vx + (p.z - a.z) * vz) / (vx * vx + vz * vz), 0.0f, 1.0f);
            best = std::min(best, std::hypot(p.x - a.x - t * vx, p.z - a.z - t * vz));
        }
        return best;
    };
    Engine& e = c.engine;
    for (const auto& level : graph.at("levels")) {
        int n = level.at("level").get<int>();
        e.store().set("LevelNo", n);
        e.store().set("CarNo", 7);
        e.open_scene("Zorv City");
        Ref<GameObject> zones = e.find(level.at("zones").get<std::string>());
        Ref<GameObject> targets = e.find(level.at("targets").get<std::string>());
        ASSERT_TRUE(zones && targets) << "level " << n;
        // Zones and targets are paired by index below, so the counts must agree before the loop.
        ASSERT_EQ(zones->child_count(), targets->child_count()) << "level " << n << ": one zone per route target";
        for (int k = 0; k < zones->child_count(); ++k) {
            Vec3 z = zones->child(k)->position();
            Vec3 t = targets->child(k)->position();
            EXPECT_LT(distance_to_graph({z.x, z.z}), 0.5f) << "level " << n << ": " << zones->child(k)->path();
            EXPECT_LT(std::hypot(z.x - t.x, z.z - t.z), 0.5f)
                << "level " << n << ": route target " << k << " stands away from its zone";
            EXPECT_EQ(zones->child(k)->tag(), level.at("route").at(static_cast<std::size_t>(k)).at("tag"))
                << "level " << n << ", zone " << k;
        }
    }
}

}  // namespace
}  // namespace sr::tests
