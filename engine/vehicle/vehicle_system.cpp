/*
 * Drives the vehicles and moves the chase cameras of one world. As a listener of that world it
 * keeps a list each of vehicles, cameras and on-screen controls in scene order, and both per-step
 * methods work from these lists. It also tunes the physics bodies of vehicles through a callback
 * that looks in the vehicle list.
 */
#include "engine/vehicle/vehicle_system.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/errors.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/vehicle_drive.h"

namespace sr {

VehicleSystem::VehicleSystem(World& world, PhysicsSystem& physics) : world_(world), physics_(physics) {
    world.add_listener(this);
    // Nothing but damping holds a loose body to the ground; a vehicle grips by itself (drive),
    // and it is fast enough to need continuous collision against the buildings.
    physics.set_body_tuning([this](const GameObject& object, b2BodyDef& def) {
        // Other objects keep the body definition they came with. A vehicle is recognised only once
        // its component is in the list.
        if (!is_vehicle(object)) return;
        def.linearDamping = 0.0f;
        def.angularDamping = 0.0f;
        def.bullet = true;
    });
}

// The tuning callback captures this, so it has to be cleared before the system goes.
VehicleSystem::~VehicleSystem() {
    physics_.set_body_tuning({});
    world_.remove_listener(this);
}

// Sorts a component by its dynamic type; the static_casts in component_added rest on this answer.
VehicleSystem::Part VehicleSystem::part_of(const Component& component) {
    return parts_.of(component, [](const Component& c) {
        if (dynamic_cast<const VehicleDrive*>(&c)) return Part::Vehicle;
        if (dynamic_cast<const ChaseCameraImpl*>(&c)) return Part::Camera;
        if (dynamic_cast<const OnScreenControls*>(&c)) return Part::Controls;
        return Part::None;
    });
}

bool VehicleSystem::is_vehicle(const GameObject& object) const {
    return std::any_of(vehicles_.begin(), vehicles_.end(),
                       [&](const VehicleDrive* v) { return &v->object() == &object; });
}

void VehicleSystem::component_added(Component& component) {
    switch (part_of(component)) {
        case Part::Vehicle:
            World::insert_in_scene_order(vehicles_, static_cast<VehicleDrive*>(&component));
            break;
        case Part::Camera:
            World::insert_in_scene_order(cameras_, static_cast<ChaseCameraImpl*>(&component));
            break;
        case Part::Controls:
            World::insert_in_scene_order(controls_, static_cast<OnScreenControls*>(&component));
            break;
        case Part::None:
            break;
    }
}

// Compares pointers against all three lists, so no type test is needed. Erasing this way keeps the
// remaining entries in scene order.
void VehicleSystem::object_removed(GameObject& object) {
    for (const auto& c : object.components()) {
        Component* component = c.get();
        vehicles_.erase(std::remove(vehicles_.begin(), vehicles_.end(), component), vehicles_.end());
        cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), component), cameras_.end());
        controls_.erase(std::remove(controls_.begin(), controls_.end(), component), controls_.end());
    }
}

// Rebuilds the lists from nothing, so no pointer from the former scene stays behind. A wrong world
// throws before anything is cleared.
void VehicleSystem::scene_changed(World& world) {
    if (&world != &world_) throw EngineError("vehicles: told of a scene change in a world they do not serve");
    vehicles_.clear();
    cameras_.clear();
    controls_.clear();
    world.for_each_object([&](GameObject& o) {
        for (const auto& c : o.components()) component_added(*c);
    });
}

void VehicleSystem::drive(const Input& input, float dt) {
    if (vehicles_.empty()) return;
    // The first active controls in scene order decide the scheme; with none active, scheme 0
    // applies.
    int scheme = 0;
    for (const OnScreenControls* c : controls_) {
        if (c->object().active_in_hierarchy()) {
            scheme = c->scheme();
            break;
        }
    }
    for (VehicleDrive* v : vehicles_) {
        // A vehicle switched off, or without a rigid body on its object, does not drive.
        if (!v->object().active_in_hierarchy()) continue;
        // Looked up afresh at each step, so no body pointer is kept between steps. A kinematic
        // body counts as held, which makes the drive zero its readings and leave the body alone.
        b2Body* body = physics_.body_of(v->object());
        if (!body) continue;
        v->drive(*body, input, scheme, body->GetType() == b2_kinematicBody, dt);
    }
}

// An inactive camera keeps its old follow state and eases on from there when it is active again.
void VehicleSystem::follow_cameras(float dt) {
    for (ChaseCameraImpl* c : cameras_)
        if (c->object().active_in_hierarchy()) c->follow(dt);
}

}  // namespace sr
