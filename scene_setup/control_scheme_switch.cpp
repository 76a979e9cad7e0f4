/*
 * Steps the on-screen controls through schemes 0, 1, 2 and back to 0, one step for each call of
 * ChangeControl. on_start has to run first, because it fills the handle behind controls() that
 * each press then uses.
 */
#include "scene_setup/control_scheme_switch.h"

#include <string>

#include "platform/application.h"

namespace sr {

void ControlSchemeSwitch::on_start() {
    controls() = find_first_active<OnScreenControls>();
    index = 0;
    controls()->set_scheme(0);
}

void ControlSchemeSwitch::ChangeControl() {
    // An index outside 0 to 2 counts as 0. From index 2 the sum below gives 3, which matches
    // neither test and so reaches the last branch, where it wraps to 0.
    std::int32_t position = (index < 0 || index > 2) ? 0 : index;
    index = position + 1;
    if (index == 1) {
        SteeringButton->set_active(true);
        LeftRightButton->set_active(false);
        MobileTiltButton->set_active(false);
        controls()->set_scheme(1);
    } else if (index == 2) {
        SteeringButton->set_active(false);
        LeftRightButton->set_active(true);
        MobileTiltButton->set_active(false);
        controls()->set_scheme(2);
    } else {
        // Back to the arrows; the steering icon is already off from the press before.
        index = 0;
        LeftMove->set_active(true);
        RightMove->set_active(true);
        LeftRightButton->set_active(false);
        MobileTiltButton->set_active(true);
        controls()->set_scheme(0);
        debug_log(std::to_string(index));
    }
}

}  // namespace sr
