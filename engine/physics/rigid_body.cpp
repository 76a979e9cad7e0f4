#include "engine/engine.h"
#include "engine/trace.h"
#include "platform/physics.h"

namespace sr {

// The physics system reads the flag at its next step; holding stops the body dead there.
void RigidBody::set_kinematic(bool kinematic) {
    kinematic_ = kinematic;
    Engine::current().trace().event("kinematic").str("path", object().path()).boolean("value", kinematic);
}

}  // namespace sr
