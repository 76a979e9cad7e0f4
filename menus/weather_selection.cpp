/*
 * Supplies the weather screen's rules and its field and handler names to the shared selection
 * code. A choice leads on to the gameplay scene, and going back leads to the sky screen.
 */
#include "menus/weather_selection.h"

#include "menus/store_keys.h"

namespace sr {

namespace {
// Both items open only when the flag is exactly 2; nothing is written back.
const SelectionRules weather_rules{
    .class_name = "WeatherSelection",
    .select_handler = "OnWeatherSelect",
    .unlock_key = store_key::unlock_weather,
    .unlock = SelectionRules::Unlock::Flag,
    .top = [] { return 2; },
    .write_back_top = false,
    .choice_key = store_key::weather_no,
    .next_scene = "Zorv City",
    .back_scene = "SkySelect",
};
}  // namespace

WeatherSelection::WeatherSelection() : SelectionScreen(weather_rules) {}

void WeatherSelection::describe(Describe<WeatherSelection>& d) {
    // The list needs two items, matching the flag's two-item rule.
    describe_screen(d, "Weather", &WeatherSelection::Weather, "UnlockButton", &WeatherSelection::UnlockButton,
                    [] { return 2; });
    d.method("OnWeatherSelect", &WeatherSelection::OnWeatherSelect);
}

}  // namespace sr
