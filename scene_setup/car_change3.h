#pragma once
// Puts the chosen vehicle in the gameplay scene: the bus, or the car with the chosen body.
#include <cstdint>

#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class CarChange3 : public Behaviour {
public:
    Ref<GameObject> BigBus;    // the bus itself
    Ref<GameObject> SmallCar;  // the car, which wears one of the six bodies
    Ref<GameObject> Taxi1;
    Ref<GameObject> Taxi2;
    Ref<GameObject> Taxi3;
    Ref<GameObject> Car1;
    Ref<GameObject> Car2;
    Ref<GameObject> Car3;

    void on_create() override;

    static void describe(Describe<CarChange3>& d);

private:
    std::int32_t CarSelect = 0;
};

}  // namespace sr
