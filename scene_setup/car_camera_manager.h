#pragma once
// Points the chase camera on its own object at the chosen vehicle.
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/vehicle.h"

namespace sr {

class CarCameraManager : public Behaviour {
public:
    Ref<GameObject> bigCar;    // the bus
    Ref<GameObject> smallCar;  // the car

    void on_create() override;

    static void describe(Describe<CarCameraManager>& d);

private:
    Ref<ChaseCamera> camera;
    bool isBig = false;
};

}  // namespace sr
