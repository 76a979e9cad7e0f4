#pragma once
#include "platform/reflection.h"

namespace sr {

// Registers the main menu, selection screens, unlock buttons and loading screen behaviours.
void register_menus_behaviours(BehaviourRegistrar& registrar);

}  // namespace sr
