#pragma once
// An early vehicle swap by parts: number 2 shows the small car, number 1 the bus.
#include <cstdint>

#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class CarChange2 : public Behaviour {
public:
    Ref<GameObject> Bus;
    Ref<GameObject> Bus_Wheel;
    Ref<GameObject> Bus_Driver;
    Ref<GameObject> Bus_Light;
    Ref<GameObject> Bus_Door;
    Ref<GameObject> SmallCar1;
    Ref<GameObject> SmallCar1_Wheel;
    Ref<GameObject> SmallCar1_Light;

    void on_create() override;

    static void describe(Describe<CarChange2>& d);

private:
    std::int32_t ChoseCar = 0;
};

}  // namespace sr
