#include "app/register_game.h"

#include "ads/register_ads.h"
#include "level_flow/register_level_flow.h"
#include "menus/register_menus.h"
#include "missions/register_missions.h"
#include "scene_helpers/register_scene_helpers.h"
#include "scene_setup/register_scene_setup.h"

namespace sr {

void register_game_behaviours(BehaviourRegistry& registry) {
    register_ads_behaviours(registry);
    register_menus_behaviours(registry);
    register_scene_setup_behaviours(registry);
    register_level_flow_behaviours(registry);
    register_missions_behaviours(registry);
    register_scene_helpers_behaviours(registry);
}

}  // namespace sr
