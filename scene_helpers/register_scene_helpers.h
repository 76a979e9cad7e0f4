#pragma once
// Registers our scene helpers: RouteGate, ZoneCaption, ZoneStrip, DoorWalk, ObjectiveLine
// and SeatedAtStart.
#include "platform/reflection.h"

namespace sr {

void register_scene_helpers_behaviours(BehaviourRegistrar& registrar);

}  // namespace sr
