#pragma once
// The horn button: sounds the bus's or the car's horn through its sound switch.
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class HornButton : public Behaviour {
public:
    Ref<GameObject> BusSound;  // carries the bus's SoundManager
    Ref<GameObject> CarSound;  // carries the car's SoundManager

    // Reads the vehicle number at every press.
    void onClick();

    static void describe(Describe<HornButton>& d);
};

}  // namespace sr
