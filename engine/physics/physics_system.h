#pragma once
// The physics of the ground plane on Box2D, owned by the engine.
//
// Every fixed step, fixed_step:
//  1. syncs Box2D with what changed in the world since the last step (components added,
//     objects removed or switched on or off, poses set, bodies held or freed, trigger flags):
//     a body for each active object with a RigidBody (dynamic, or kinematic while held: it
//     stands still), the static ground body for each solid collider outside any rigid body,
//     fixtures for the solid colliders of active objects; positions the logic set since the
//     last step (teleports) are pushed to the bodies;
//  2. drives the vehicles (VehicleDrive) from the engine's Input and the on-screen controls;
//  3. steps Box2D and writes the moving bodies' poses back without tracing;
//  4. finds trigger overlaps itself (not through Box2D contacts, so that a held vehicle in a
//     zone keeps its stays): a pair is a trigger collider and any other collider, on active
//     objects, at least one of them carried by a rigid body, not both on the same body;
//  5. delivers, through the World's dispatch helpers: trigger entries (pairs new this step),
//     then trigger stays (pairs that continue), then collision begins between solids (queued
//     by Box2D's contact listener, which changes nothing itself). Within each kind the order
//     is the scene order of the trigger (of the first collider, for collisions), then of the
//     other. Each goes to the behaviours of both objects, and to the object of the rigid body
//     that carries a collider on a child. Pairs of an object switched off are forgotten.
//  6. updates the follow state of the chase cameras.
#include <cstdint>
#include <memory>

namespace sr {

class World;

class PhysicsSystem {
public:
    // Listens to the world for transforms the logic sets; the world must outlive it.
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // One fixed step of step_ns nanoseconds (the frame loop calls it after the fixed-step hooks).
    void fixed_step(World& world, std::int64_t step_ns);
    // The scene was replaced: bodies, contacts and overlaps of the old scene are dropped.
    void scene_changed(World& world);

    // How many trigger pairs overlap after the last step (for tests and benchmarks).
    std::size_t overlap_count() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace sr
