#include "engine/physics/physics_system.h"

#include "engine/world.h"

namespace sr {

struct PhysicsSystem::State {
    World* world = nullptr;
};

PhysicsSystem::PhysicsSystem(World& world) : state_(std::make_unique<State>()) { state_->world = &world; }
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::fixed_step(World&, std::int64_t) {}
void PhysicsSystem::scene_changed(World&) {}
std::size_t PhysicsSystem::overlap_count() const { return 0; }

}  // namespace sr
