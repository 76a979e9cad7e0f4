#pragma once
// The physics of the ground plane on Box2D, owned by the engine.
//
// Every fixed step the frame loop calls sync, then (after the vehicles are driven, see
// engine/vehicle/vehicle_system.h) step:
//  1. sync brings Box2D up to date with what changed in the world since the last step
//     (components added, objects removed or switched on or off, poses set, bodies held or
//     freed, trigger flags): a body for each active object with a RigidBody (dynamic, or
//     kinematic while held: it stands still), the static ground body for each solid collider
//     outside any rigid body, fixtures for the solid colliders of active objects; positions
//     the logic set since the last step (teleports) are pushed to the bodies;
//  2. step steps Box2D and writes the moving bodies' poses back without tracing;
//  3. it finds trigger overlaps itself (not through Box2D contacts, so that a held vehicle in
//     a zone keeps its stays): a pair is a trigger collider and any other collider, on active
//     objects, at least one of them carried by a rigid body, not both on the same body;
//  4. it delivers, through the World's dispatch helpers: trigger entries (pairs new this
//     step), then trigger stays (pairs that continue), then collision begins between solids
//     (queued by Box2D's contact listener, which changes nothing itself). Within each kind the
//     order is the scene order of the trigger (of the first collider, for collisions), then of
//     the other. Each goes to the behaviours of both objects, and to the object of the rigid
//     body that carries a collider on a child. Pairs of an object switched off are forgotten.
#include <cstdint>
#include <functional>
#include <memory>

class b2Body;
struct b2BodyDef;

namespace sr {

class GameObject;
class World;

class PhysicsSystem {
public:
    // Listens to the world for transforms the logic sets; the world must outlive it.
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The first half of a fixed step: Box2D takes in what changed since the last step.
    void sync(World& world);
    // The second half: Box2D steps dt seconds, then poses go back and contacts are delivered.
    void step(World& world, float dt);
    // The scene was replaced: bodies, contacts and overlaps of the old scene are dropped.
    void scene_changed(World& world);

    // The Box2D body of the object's own RigidBody, once a sync has made it; null while the
    // object has none or is switched off. Valid until the next sync.
    b2Body* body_of(const GameObject& object) const;

    // Called with each body's definition just before the body is made (after a switch off and
    // on too), to change what the object needs; every body is damped unless this says not.
    using BodyTuning = std::function<void(const GameObject& object, b2BodyDef& def)>;
    void set_body_tuning(BodyTuning tuning);

    // How many trigger pairs overlap after the last step (for tests and benchmarks).
    std::size_t overlap_count() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace sr
