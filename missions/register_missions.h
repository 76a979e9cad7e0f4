#pragma once
// Registers the mission controllers (bus and car) with the behaviour registry.
#include "platform/reflection.h"

namespace sr {

void register_missions_behaviours(BehaviourRegistrar& registrar);

}  // namespace sr
