#pragma once
// An early vehicle swap: for vehicle number 2 its own object shows the small car's mesh.
#include <cstdint>

#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/scene.h"

namespace sr {

class CarChange : public Behaviour {
public:
    Mesh SmallCar1;

    void on_create() override;

    static void describe(Describe<CarChange>& d);

private:
    std::int32_t ChoseCar = 0;
};

}  // namespace sr
