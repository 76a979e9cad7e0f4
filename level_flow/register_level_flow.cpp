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

void register_level_flow_behaviours(BehaviourRegistry& registry) {
    registry.add<LevelManage>("LevelManage");
    registry.add<PauseButton>("PauseButton");
    registry.add<GameController>("GameController");
    registry.add<LevelCompleteScript>("LevelCompleteScript");
    registry.add<AnimFunc>("AnimFunc");
    registry.add<timer>("timer");
    registry.add<TimeCounter>("TimeCounter");
    registry.add<Image_Timer>("Image_Timer");
    registry.add<HealthController>("HealthController");
}

}  // namespace sr
