#pragma once
#include "platform/reflection.h"

namespace sr {

// Registers the gameplay scene's set-up behaviours (vehicle, sky, weather, controls, horn,
// small scene behaviours) and the sound switch.
void register_scene_setup_behaviours(BehaviourRegistrar& registrar);

}  // namespace sr
