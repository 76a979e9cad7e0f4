#pragma once
// Our minimap package, as the game logic sees it: the transform the map follows.
#include "platform/scene.h"

namespace sr {

class Minimap : public Component {
public:
    void set_target(Ref<GameObject> target);  // traced as "minimap_target"
    Ref<GameObject> target() const { return target_; }

protected:
    Ref<GameObject> target_;
};

}  // namespace sr
