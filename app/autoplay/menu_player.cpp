#include "app/autoplay/menu_player.h"

#include <array>

namespace sr::autoplay {

namespace {

// Item objects of the selection screens, in item-number order.
constexpr std::array<const char*, 7> kVehicleItems = {"Taxi1", "Taxi2", "Taxi3", "Car1", "Car2", "Car3", "SchoolBus"};
constexpr std::array<const char*, 2> kSkyItems = {"Day", "Evening"};
constexpr std::array<const char*, 2> kWeatherItems = {"Dry", "Rain"};
constexpr float kSceneWait = 30;  // real seconds for a screen change (the loading screen, an unlock)

std::string item(const char* name) { return std::string("Canvas/Items/") + name; }

}  // namespace

void MenuPlayer::play_to_level(const Choice& c) {
    if (c.level < 1 || c.level > 8) throw AutoplayError("level " + std::to_string(c.level) + " is not one of 1..8");
    if (c.vehicle < 1 || c.vehicle > 7)
        throw AutoplayError("vehicle " + std::to_string(c.vehicle) + " is not one of 1..7");
    if (c.sky < 1 || c.sky > 2 || c.weather < 1 || c.weather > 2) throw AutoplayError("sky and weather are 1 or 2");
    session_.wait_for_scene("Main_Menu", kSceneWait);
    session_.click("Canvas/PlayButton");
    session_.wait_for_scene("LevelSelection_sir", kSceneWait);
    choose(item(("Level" + std::to_string(c.level)).c_str()), "CarSelect");
    choose(item(kVehicleItems[static_cast<std::size_t>(c.vehicle - 1)]), "SkySelect");
    choose(item(kSkyItems[static_cast<std::size_t>(c.sky - 1)]), "WeatherSelect");
    choose(item(kWeatherItems[static_cast<std::size_t>(c.weather - 1)]), "Zorv City");
}

void MenuPlayer::choose(const std::string& path, const std::string& next_scene) {
    // Each video opens one more item; a screen has at most eight.
    for (int attempt = 0; attempt < 9; ++attempt) {
        if (!session_.find(path)) throw AutoplayError("in \"" + session_.scene() + "\": no item " + path);
        if (!session_.active(path + "/Lock")) {
            session_.click(path);
            session_.wait_for_scene(next_scene, kSceneWait);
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
    session_.wait_for([&] { return !old_lock && session_.scene() == screen; }, kSceneWait,
                      "the reload after a watched video");
    session_.frames(1);
    ++videos_;
}

}  // namespace sr::autoplay
