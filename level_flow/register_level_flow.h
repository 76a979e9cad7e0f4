#pragma once
// Registers the level flow's behaviour classes by name: LevelManage, PauseButton,
// GameController, LevelCompleteScript, AnimFunc, timer, TimeCounter, Image_Timer and
// HealthController.
#include "platform/reflection.h"

namespace sr {

void register_level_flow_behaviours(BehaviourRegistrar& registrar);

}  // namespace sr
