#include "menus/register_menus.h"

#include "menus/async_load_scene.h"
#include "menus/car_selection.h"
#include "menus/level_selection.h"
#include "menus/main_menu_controler.h"
#include "menus/main_menu_script.h"
#include "menus/on_progress.h"
#include "menus/reward_unlock.h"
#include "menus/sky_selection.h"
#include "menus/weather_selection.h"

namespace sr {

void register_menus_behaviours(BehaviourRegistry& registry) {
    registry.add<LevelSelection>("LevelSelection");
    registry.add<CarSelection>("CarSelection");
    registry.add<SkySelection>("SkySelection");
    registry.add<WeatherSelection>("WeatherSelection");
    registry.add<UnlockLevel>("UnlockLevel");
    registry.add<UnlockCar>("UnlockCar");
    registry.add<UnlockSky>("UnlockSky");
    registry.add<UnlockWeather>("UnlockWeather");
    registry.add<MainMenuScript>("MainMenuScript");
    registry.add<MainMenuControler>("MainMenuControler");
    registry.add<AsyncLoadScene>("AsyncLoadScene");
    registry.add<OnProgress>("OnProgress");
}

}  // namespace sr
