#pragma once
// Colliders in the ground plane (engine x/z is Box2D x/y), with the configuration the scene
// loader fills in. Sizes and centres are in the object's own space and scale with it (the
// scale is read when the collider is set up and whenever its object is moved). A
// collider without a rigid body on its object or an ancestor is static; the nearest ancestor
// (or the object itself) with a RigidBody carries it. The RigidBody of platform/physics.h is
// used as it is (its set_kinematic lives in rigid_body.cpp).
#include "platform/physics.h"

namespace sr {

class BoxCollider : public Collider {
public:
    float width = 1.0f;     // along the object's x
    float depth = 1.0f;     // along the object's z
    float center_x = 0.0f;  // offset of the box centre from the object's origin
    float center_z = 0.0f;
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;
    float center_x = 0.0f;
    float center_z = 0.0f;
};

}  // namespace sr
