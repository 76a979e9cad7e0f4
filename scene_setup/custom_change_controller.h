#pragma once
// The control-scheme switch of one vehicle, reached through CustomButton.
#include "scene_setup/control_scheme_switch.h"

namespace sr {

class Custom_Change_Controller : public ControlSchemeSwitch {
public:
    static void describe(Describe<Custom_Change_Controller>& d) { describe_switch(d); }

private:
    Ref<OnScreenControls>& controls() override { return zorvChangeCustom; }
    Ref<OnScreenControls> zorvChangeCustom;
};

}  // namespace sr
