/*
 * Finds where the player should drive next and turns it into a path on the road graph. The stored
 * level number selects a plan, whose target and zone groups are looked up in the running scene, so
 * the answer follows what is active at the moment of the call. A second function walks such a path
 * by distance.
 */
#include "frontend/route_guide.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "engine/world.h"

namespace sr {

namespace {

// How far past the target the way runs on; the map stops at it.
constexpr float no_run_on = 0.0f;

roads::Point ground(const GameObject& o) {
    Vec3 p = o.position();
    return {p.x, p.z};
}

}  // namespace

std::vector<roads::Point> way_to_next_target(Engine& engine, const GameObject& vehicle) {
    const roads::RoadGraph* graph = engine.roads();
    if (!graph) return {};
    const roads::LevelPlan* plan = graph->level(engine.store().get("LevelNo"));
    if (!plan) return {};
    Ref<GameObject> targets = engine.find(plan->targets);
    if (!targets || !targets->active_in_hierarchy()) return {};
    GameObject* target = nullptr;
    // The first active child in the group's order is the goal, not the nearest one.
    for (const Ref<GameObject>& t : targets->children())
        if (t && t->active_in_hierarchy()) {
            target = t.get();
            break;
        }
    if (!target) return {};
    roads::Point goal = ground(*target);
    // Zones not yet due are kept off the way where the roads allow, as the route gate
    // would not let them count.
    std::vector<roads::Point> avoid;
    if (Ref<GameObject> zones = engine.find(plan->zones))
        for (const Ref<GameObject>& z : zones->children()) {
            if (!z || !z->active_in_hierarchy()) continue;
            roads::Point p = ground(*z);
            // A zone within 1 unit of the goal is taken as the goal's own and must stay reachable,
            // so it is not avoided.
            if (std::hypot(p.x - goal.x, p.z - goal.z) > 1) avoid.push_back(p);
        }
    return graph->plan(ground(vehicle), vehicle.rotation().yaw(), goal, avoid, no_run_on);
}

// For a way (0,0), (0,10), (10,10) and 12 ahead, the first segment uses up 10 and the remaining 2
// give the point (2,10) with direction (1,0). A way of fewer than two points has no direction, so
// +z is returned.
AlongWay along_way(const std::vector<roads::Point>& way, float ahead) {
    if (way.size() < 2) return {way.empty() ? roads::Point{} : way.front(), {0, 1}};
    float left = ahead;
    for (std::size_t i = 1; i < way.size(); ++i) {
        float dx = way[i].x - way[i - 1].x, dz = way[i].z - way[i - 1].z;
        float len = std::hypot(dx, dz);
        // Repeated points have no direction, and dividing by their zero length would give NaN.
        if (len <= 0) continue;
        roads::Point dir{dx / len, dz / len};
        if (left <= len || i + 1 == way.size()) {
            // On the last segment the distance is cut to its length, so looking too far ahead
            // gives the way's end.
            float t = std::min(left, len);
            return {{way[i - 1].x + dir.x * t, way[i - 1].z + dir.z * t}, dir};
        }
        left -= len;
    }
    return {way.back(), {0, 1}};
}

}  // namespace sr
