/*
 * Adds the menu behaviours to the registrar, each under a name equal to its class name. A new menu
 * behaviour needs an include and an add line here.
 */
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

void register_menus_behaviours(BehaviourRegistrar& registrar) {
    registrar.add<LevelSelection>("LevelSelection");
    registrar.add<CarSelection>("CarSelection");
    registrar.add<SkySelection>("SkySelection");
    registrar.add<WeatherSelection>("WeatherSelection");
    registrar.add<UnlockLevel>("UnlockLevel");
    registrar.add<UnlockCar>("UnlockCar");
    registrar.add<UnlockSky>("UnlockSky");
    registrar.add<UnlockWeather>("UnlockWeather");
    // Both main-menu controllers are registered; they are separate classes that share no state,
    // and each opens a different level-selection scene.
    registrar.add<MainMenuScript>("MainMenuScript");
    registrar.add<MainMenuControler>("MainMenuControler");
    registrar.add<AsyncLoadScene>("AsyncLoadScene");
    registrar.add<OnProgress>("OnProgress");
}

}  // namespace sr
