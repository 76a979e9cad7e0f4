#include "engine/engine.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "platform/physics.h"

namespace sr {

// The physics system reads the flag at its next step; holding stops the body dead there.
void RigidBody::set_kinematic(bool kinematic) {
    kinematic_ = kinematic;
    Engine::current().trace().event(TraceEvent::Kinematic).str("path", object().path()).boolean("value", kinematic);
    Engine::current().world().component_changed(*this);
}

// The physics system sets the collider up anew at its next step.
void Collider::set_trigger(bool trigger) {
    trigger_ = trigger;
    if (World* w = World::current()) w->component_changed(*this);
}

}  // namespace sr
