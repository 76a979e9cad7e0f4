#pragma once
// Colliders and rigid bodies, in the ground plane.
//
// Trigger hooks: on_trigger_enter in the fixed step where an overlap begins, on_trigger_stay
// in every later fixed step while it lasts, whatever the body types (a held vehicle inside a
// zone keeps getting stays). An inactive object produces nothing; a zone switched back on
// while overlapping produces a new entry. Collision begins between solid colliders reach the
// behaviours of both objects. A collider on a child of a rigid body also reports to the
// body's object.
#include "platform/scene.h"

namespace sr {

class Collider : public Component {
public:
    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);

protected:
    bool trigger_ = false;
};

class RigidBody : public Component {
public:
    // Held (true): physics no longer moves the body. Traced as "kinematic".
    void set_kinematic(bool kinematic);
    bool is_kinematic() const { return kinematic_; }

protected:
    bool kinematic_ = false;
};

}  // namespace sr
