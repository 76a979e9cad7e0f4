#pragma once
// Turns its object to a fixed heading when the bus's marker cube ("Bus_Cube") enters it:
// an object tagged "Player" to 90 degrees, one tagged "Player1" back to 0.
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class rotateOther : public Behaviour {
public:
    void on_trigger_enter(Collider& other) override;

    static void describe(Describe<rotateOther>&) {}
};

}  // namespace sr
