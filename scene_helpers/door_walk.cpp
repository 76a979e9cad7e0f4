#include "scene_helpers/door_walk.h"

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/timing.h"

namespace sr {

namespace {

constexpr float kStagger = 0.7f;    // seconds between one child setting off and the next
constexpr float kOutside = 1.0f;    // metres from the door to where a child steps in or out
constexpr float kInside = 1.2f;     // metres from the door to where a boarded child is out of sight
constexpr float kAlongside = 1.5f;  // metres out from the door, where children walk along the vehicle
// How far along the vehicle (from its door, + forward) children walk beside it: the stretch the
// inside view shows between the covered controls.
constexpr float kBehind = -4.0f, kAhead = 0.5f;

Vec3 add(Vec3 a, Vec3 b, float k) { return {a.x + b.x * k, a.y + b.y * k, a.z + b.z * k}; }
float along(Vec3 p, Vec3 from, Vec3 axis) { return (p.x - from.x) * axis.x + (p.z - from.z) * axis.z; }

}  // namespace

void DoorWalk::on_create() { lay_paths(); }

void DoorWalk::lay_paths() {
    walkers_.clear();
    Ref<GameObject> door;
    for (const Ref<GameObject>& d : Doors)
        if (d && d->active_in_hierarchy()) door = d;
    if (!door) return;  // no vehicle in play: the children stay where they stand
    Ref<GameObject> vehicle = door->parent();
    Quat heading = vehicle ? vehicle->rotation() : door->rotation();
    Vec3 right = heading.rotate({1, 0, 0});
    Vec3 forward = heading.rotate({0, 0, 1});
    Vec3 at = door->position();
    Vec3 outside = add(at, right, kOutside);
    Vec3 inside = add(at, right, -kInside);
    GameObject& group = object();
    int count = std::min(group.child_count(), 3);
    for (int i = 0; i < count; ++i) {
        Walker w;
        w.child = group.child(i);
        w.wait = kStagger * static_cast<float>(i);
        Vec3 spot = w.child->position();
        // Beside the vehicle, abreast of the child's own spot: each child keeps a path of its own.
        float f = std::clamp(along(spot, at, forward), kBehind, kAhead);
        Vec3 beside = add(add(at, right, kAlongside), forward, f);
        if (Boarding) {
            w.points = {beside, outside, at, inside};
        } else {
            w.child->set_position(inside);
            w.points = {at, outside, beside, spot};
        }
        walkers_.push_back(std::move(w));
    }
}

void DoorWalk::on_update() {
    float dt = delta_time();
    if (dt <= 0) return;
    for (Walker& w : walkers_) {
        if (!w.child || w.points.empty()) continue;
        auto* animator = w.child->find_component<Animator>();
        if (!animator || !animator->get_bool("ToWalk")) continue;
        float budget = Speed * dt;
        if (w.wait > 0) {
            float waited = std::min(w.wait, dt);
            w.wait -= waited;
            budget = Speed * (dt - waited);
        }
        Vec3 p = w.child->position();
        float start_yaw = w.child->rotation().yaw();
        float yaw = start_yaw;
        while (budget > 0 && !w.points.empty()) {
            Vec3 to = w.points.front();
            float dx = to.x - p.x, dz = to.z - p.z;
            float dist = std::sqrt(dx * dx + dz * dz);
            if (dist > 1e-4f) yaw = std::atan2(dx, dz) * 57.2957795f;
            if (dist <= budget) {
                p = {to.x, p.y, to.z};
                budget -= dist;
                w.points.erase(w.points.begin());
            } else {
                p = {p.x + dx / dist * budget, p.y, p.z + dz / dist * budget};
                budget = 0;
            }
        }
        w.child->set_position(p);
        // Turned only at the corners of the path, so the trace carries one turn per corner.
        if (std::fabs(yaw - start_yaw) > 0.01f) w.child->set_rotation(Quat::from_yaw(yaw));
    }
}

void DoorWalk::describe(Describe<DoorWalk>& d) {
    d.field("Doors", &DoorWalk::Doors)
        .min_length("Doors", 1)
        .field("Boarding", &DoorWalk::Boarding)
        .field("Speed", &DoorWalk::Speed)
        .optional("Speed");
}

}  // namespace sr
