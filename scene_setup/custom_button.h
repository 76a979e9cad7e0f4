#pragma once
// The control-change button: hands each press to the bus's or the car's switch.
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class CustomButton : public Behaviour {
public:
    Ref<GameObject> BusCustom;  // carries the bus's Custom_Change_Controller
    Ref<GameObject> CarCustom;  // carries the car's Custom_Change_Controller

    // Reads the vehicle number at every press.
    void onClick();

    static void describe(Describe<CustomButton>& d);
};

}  // namespace sr
