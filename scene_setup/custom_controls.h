#pragma once
// The same control-scheme switch, for a button bound to it directly.
#include "scene_setup/control_scheme_switch.h"

namespace sr {

class CustomControls : public ControlSchemeSwitch {
public:
    static void describe(Describe<CustomControls>& d) { describe_switch(d); }

private:
    Ref<OnScreenControls>& controls() override { return zorv; }
    Ref<OnScreenControls> zorv;
};

}  // namespace sr
