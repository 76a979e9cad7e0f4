#pragma once
// The control-scheme cycle behind the gameplay scene's change button: each press moves the
// vehicle package's on-screen controls on to the next scheme (arrows 0, tilt 1, wheel 2) and
// shows the icon of the scheme the next press selects.
#include <cstdint>

#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/vehicle.h"

namespace sr {

class ControlSchemeSwitch : public Behaviour {
public:
    Ref<GameObject> SteeringButton;    // shown while tilt is on
    Ref<GameObject> LeftRightButton;   // shown while the wheel is on
    Ref<GameObject> MobileTiltButton;  // shown while the arrows are on, after a full cycle
    Ref<GameObject> SteeringWheel;     // the package shows its own wheel; left alone
    Ref<GameObject> LeftMove;
    Ref<GameObject> RightMove;

    // Every switch that starts puts the controls on the arrows; the icons stay as authored.
    void on_start() override;
    void ChangeControl();

protected:
    // The switch's handle on the scene's on-screen controls, under each class's own name.
    virtual Ref<OnScreenControls>& controls() = 0;

    template <class T>
    static void describe_switch(Describe<T>& d) {
        d.field("SteeringButton", static_cast<Ref<GameObject> T::*>(&T::SteeringButton))
            .field("LeftRightButton", static_cast<Ref<GameObject> T::*>(&T::LeftRightButton))
            .field("MobileTiltButton", static_cast<Ref<GameObject> T::*>(&T::MobileTiltButton))
            .field("SteeringWheel", static_cast<Ref<GameObject> T::*>(&T::SteeringWheel))
            .field("LeftMove", static_cast<Ref<GameObject> T::*>(&T::LeftMove))
            .field("RightMove", static_cast<Ref<GameObject> T::*>(&T::RightMove))
            .method("ChangeControl", &T::ChangeControl);
    }

private:
    // The position in the cycle: 0, 1 or 2 between presses.
    std::int32_t index = 0;
};

}  // namespace sr
