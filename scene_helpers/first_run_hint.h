#pragma once
// The first-run hint: over the first level a player drives, a short note of how to drive
// with the control scheme in use and where to go first. Dismissed once, it never shows again.
#include <string>

#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace sr {

class FirstRunHint : public Behaviour {
public:
    Ref<Text> Line;  // how to drive, for the scheme in use

    void on_create() override;
    void on_update() override;
    void Dismiss();

    // The lines for a control scheme (0 arrows, 1 tilt, 2 wheel); others read as the arrows.
    static std::string how_to_drive(int scheme);

    static void describe(Describe<FirstRunHint>& d);

private:
    Ref<OnScreenControls> controls_;
    int shown_scheme_ = -1;  // the scheme whose lines are shown; none yet
};

}  // namespace sr
