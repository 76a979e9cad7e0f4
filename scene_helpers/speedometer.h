#pragma once
// The HUD's speed readout: the vehicle in play's ground speed, measured from how far it moved
// in the last fixed step, in whole km/h.
#include <string>

#include "platform/math.h"
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class Speedometer : public Behaviour {
public:
    Ref<GameObject> BigBus;
    Ref<GameObject> SmallCar;
    Ref<Text> Readout;

    void on_fixed_update() override;

    // "42 公里/时 km/h" for 11.7 m/s; reversing reads as the same speed forwards.
    static std::string reading(float metres_per_second);

    static void describe(Describe<Speedometer>& d);

private:
    Ref<GameObject> measured_;
    Vec3 last_{};
    long shown_kmh_ = -1;  // the number on the readout; none yet
};

}  // namespace sr
