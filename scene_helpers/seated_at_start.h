#pragma once
// Shows a seated group from the level's start when the vehicle it sits in is the one in play
// (level 3 begins with its children aboard the bus; the car has no seats to show).
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class SeatedAtStart : public Behaviour {
public:
    Ref<GameObject> Seated;

    void on_start() override;

    static void describe(Describe<SeatedAtStart>& d);
};

}  // namespace sr
