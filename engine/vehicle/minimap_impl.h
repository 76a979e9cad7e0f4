#pragma once
// The minimap of our minimap package: where it sits on the screen and how much ground it
// shows around its target (set_target is in platform/minimap.h).
#include "engine/components.h"
#include "platform/minimap.h"

namespace sr {

class MinimapImpl : public Minimap {
public:
    UiRect rect{0, 0, 300, 300};  // 1920 x 1080 reference screen
    float view = 200.0f;          // metres across
};

}  // namespace sr
