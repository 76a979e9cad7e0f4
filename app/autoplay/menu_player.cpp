#include "app/autoplay/menu_player.h"

#include <algorithm>
#include <array>

#include "platform/game_tables.h"

namespace sr::autoplay {

namespace {

// Item objects of the sky and weather screens, in item-number order (the level and vehicle
// items are named by the game tables).
constexpr std::array<const char*, 2> sky_items = {"Day", "Evening"};
constexpr std::array<const char*, 2> weather_items = {"Dry", "Rain"};
constexpr float scene_wait = 30;  // real seconds for a screen change (the loading screen, an unlock)

std::string item(const std::string& name) { return "Canvas/Items/" + name; }

}  // namespace

void MenuPlayer::play_to_level(const Choice& c) {
    const GameTables& tables = game_tables();
    if (!tables.level(c.level))
        throw AutoplayError("level " + std::to_string(c.level) + " is not one of 1.." +
                            std::to_string(tables.level_count()));
    const VehicleInfo* vehicle = tables.vehicle(c.vehicle);
    if (!vehicle)
        throw AutoplayError("vehicle " + std::to_string(c.vehicle) + " is not one of 1.." +
                            std::to_string(tables.vehicle_count()));
    if (c.sky < 1 || c.sky > 2 || c.weather < 1 || c.weather > 2) throw AutoplayError("sky and weather are 1 or 2");
    session_.wait_for_scene("Main_Menu", scene_wait);
    session_.click("Canvas/PlayButton");
    session_.wait_for_scene("LevelSelection_sir", scene_wait);
    choose(item("Level" + std::to_string(c.level)), "CarSelect");
    choose(item(vehicle->name), "SkySelect");
    choose(item(sky_items[static_cast<std::size_t>(c.sky - 1)]), "WeatherSelect");
    choose(item(weather_items[static_cast<std::size_t>(c.weather - 1)]), "Zorv City");
}

void MenuPlayer::choose(const std::string& path, const std::string& next_scene) {
    // Each video opens one more item; no screen has more items than the longer table.
    const int most_items = std::max(game_tables().level_count(), game_tables().vehicle_count());
    for (int attempt = 0; attempt <= most_items; ++attempt) {
        if (!session_.find(path)) throw AutoplayError("in \"" + session_.scene() + "\": no item " + path);
        if (!session_.active(path + "/Lock")) {
            session_.click(path);
            session_.wait_for_scene(next_scene, scene_wait);
            return;
        }
        unlock(path);
    }
    throw AutoplayError("in \"" + session_.scene() + "\": " + path + " stays locked after every video");
}

void MenuPlayer::unlock(const std::string& path) {
    std::string screen = session_.scene();
    if (!session_.active("Canvas/UnlockButton"))
        throw AutoplayError("in \"" + screen + "\": " + path + " is locked and there is no unlock button");
    Ref<GameObject> old_lock = session_.find(path + "/Lock");
    session_.click("Canvas/UnlockButton");
    // The watched video raises the unlock count and reloads the screen.
    session_.wait_for([&] { return !old_lock && session_.scene() == screen; }, scene_wait,
                      "the reload after a watched video");
    session_.frames(1);
    ++videos_;
}

}  // namespace sr::autoplay
