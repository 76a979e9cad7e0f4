/*
 * Pays out a watched advert as progress. Each button class binds one constant rule set; a tap
 * hands its kind and a callback to the bridge, and both the callback and Unlock end in the same
 * free function. That function works out the new value, stores it and loads the rule's scene.
 */
#include "menus/reward_unlock.h"

#include <limits>
#include <string>

#include "menus/store_keys.h"
#include "platform/application.h"
#include "platform/scene_loading.h"
#include "platform/store.h"

namespace sr {

namespace {
const UnlockRules level_unlock{.kind = AndroidToolEnum::Level,
                               .unlock_key = store_key::unlock_levels,
                               .set_to = 0,
                               .screen = "LevelSelection_sir"};
const UnlockRules car_unlock{
    .kind = AndroidToolEnum::Car, .unlock_key = store_key::unlock_cars, .set_to = 0, .screen = "CarSelect"};
const UnlockRules sky_unlock{
    .kind = AndroidToolEnum::Sky, .unlock_key = store_key::unlock_sky, .set_to = 2, .screen = "SkySelect"};
const UnlockRules weather_unlock{
    .kind = AndroidToolEnum::Weather, .unlock_key = store_key::unlock_weather, .set_to = 2, .screen = "WeatherSelect"};

// Reads nothing of the button: the bridge may run it long after the screen is gone.
void unlock(const UnlockRules& rules) {
    std::int32_t value = rules.set_to;
    // Levels and cars count up, so a stored 3 becomes 4; sky and weather skip the read and store 2
    // whatever was there.
    if (value == 0) {
        std::int32_t stored = store_get_int(rules.unlock_key);
        // Tested before the addition, because signed overflow is undefined behaviour.
        if (stored == std::numeric_limits<std::int32_t>::max())
            raise_error("the progress store's \"" + std::string(rules.unlock_key) + "\" holds " +
                        std::to_string(stored) + " and cannot be raised further");
        value = stored + 1;
    }
    // Stored before the load, since the new screen reads this key when it starts.
    store_set_int(rules.unlock_key, value);
    load_scene(rules.screen);
}
}  // namespace

void RewardUnlock::ClickUnlockButton() {
    // Captures the address of a namespace-scope constant, which outlives this button.
    const UnlockRules* rules = &rules_;
    AndroidTool::single().CallAdEvent(rules_.kind, AdCallBack(*this, "Unlock", [rules] { unlock(*rules); }));
}

void RewardUnlock::Unlock() { unlock(rules_); }

UnlockLevel::UnlockLevel() : RewardUnlock(level_unlock) {}
UnlockCar::UnlockCar() : RewardUnlock(car_unlock) {}
UnlockSky::UnlockSky() : RewardUnlock(sky_unlock) {}
UnlockWeather::UnlockWeather() : RewardUnlock(weather_unlock) {}

}  // namespace sr
