#pragma once
// Makes the minimap on its own object follow the chosen vehicle.
#include "platform/minimap.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class ChangeMap : public Behaviour {
public:
    Ref<GameObject> bigCar;    // the bus
    Ref<GameObject> smallCar;  // the car

    void on_create() override;

    static void describe(Describe<ChangeMap>& d);

private:
    Ref<Minimap> MiniMap;
    bool isBig = false;
};

}  // namespace sr
