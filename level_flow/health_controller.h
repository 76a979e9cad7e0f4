#pragma once
// The damage bar: each collision of its object wears the bar by a fixed step, down to about
// 0.05. It never ends the level itself; GameController watches the bar.
#include "platform/physics.h"
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class HealthController : public Behaviour {
public:
    Ref<Image> HealthBar;  // fill 1 undamaged

    void on_collision_enter(Collider& other) override;

    static void describe(Describe<HealthController>& d);

private:
    float amount = 0.05f;  // wear per collision
};

}  // namespace sr
