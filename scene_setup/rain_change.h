#pragma once
// Switches the rain on in the gameplay scene when rain was chosen.
#include <cstdint>

#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class RainChange : public Behaviour {
public:
    Ref<GameObject> Rain_WithBus;
    Ref<GameObject> Rain_WithCar;

    void on_create() override;

    static void describe(Describe<RainChange>& d);

private:
    std::int32_t Weather = 0;
};

}  // namespace sr
