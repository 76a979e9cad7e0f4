#pragma once
// Registers the advert bridge's behaviour class by name.
#include "platform/reflection.h"

namespace sr {

void register_ads_behaviours(BehaviourRegistrar& registrar);

}  // namespace sr
