#pragma once
// Our vehicle package, as the game logic sees it: the chase camera and the on-screen
// driving controls. Driving itself (throttle, brake, steering on the player's input) is the
// package's own business.
#include "platform/scene.h"

namespace sr {

class ChaseCamera : public Component {
public:
    void set_target(Ref<GameObject> target);  // traced as "camera_target"
    Ref<GameObject> target() const { return target_; }

protected:
    Ref<GameObject> target_;
};

// Control schemes: 0 left/right arrow buttons, 1 tilt, 2 steering wheel.
class OnScreenControls : public Component {
public:
    // Other numbers are ignored. Traced as "controls".
    void set_scheme(int scheme);
    int scheme() const { return scheme_; }

protected:
    int scheme_ = 0;
};

}  // namespace sr
