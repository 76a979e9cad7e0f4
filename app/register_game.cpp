#include "app/register_game.h"

#include "ads/register_ads.h"
#include "level_flow/register_level_flow.h"
#include "menus/register_menus.h"
#include "missions/register_missions.h"
#include "scene_helpers/register_scene_helpers.h"
#include "scene_setup/register_scene_setup.h"

namespace sr {

void register_game_behaviours(BehaviourRegistrar& registrar) {
    register_ads_behaviours(registrar);
    register_menus_behaviours(registrar);
    register_scene_setup_behaviours(registrar);
    register_level_flow_behaviours(registrar);
    register_missions_behaviours(registrar);
    register_scene_helpers_behaviours(registrar);
}

}  // namespace sr
