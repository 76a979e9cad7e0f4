/*
 * Adds the level flow's behaviours to the registrar, each under a name spelled exactly like its
 * class, including the lower-case timer and the underscore in Image_Timer.
 */
#include "level_flow/register_level_flow.h"

#include "level_flow/anim_func.h"
#include "level_flow/game_controller.h"
#include "level_flow/health_controller.h"
#include "level_flow/image_timer.h"
#include "level_flow/level_complete_script.h"
#include "level_flow/level_manage.h"
#include "level_flow/pause_button.h"
#include "level_flow/time_counter.h"
#include "level_flow/timer.h"

namespace sr {

void register_level_flow_behaviours(BehaviourRegistrar& registrar) {
    registrar.add<LevelManage>("LevelManage");
    registrar.add<PauseButton>("PauseButton");
    registrar.add<GameController>("GameController");
    registrar.add<LevelCompleteScript>("LevelCompleteScript");
    registrar.add<AnimFunc>("AnimFunc");
    // Two independent countdowns: timer calls the level manager's LevelField when it ends,
    // TimeCounter only switches a dialog on.
    registrar.add<timer>("timer");
    registrar.add<TimeCounter>("TimeCounter");
    registrar.add<Image_Timer>("Image_Timer");
    registrar.add<HealthController>("HealthController");
}

}  // namespace sr
