#pragma once
// The eight keys of the progress store, in one place: every reader and writer names its key
// through these constants, so a misspelt key cannot quietly read 0.
#include <string_view>

#include "platform/store.h"

namespace sr::store_key {

// Level number of the level to play, 1 to 8 (9 and 10 only through GameController).
inline constexpr std::string_view level_no = "LevelNo";
// Levels 1 to this number are open.
inline constexpr std::string_view unlock_levels = "UnlockLevels";
// Chosen vehicle: 1 to 6 the cars and taxis, 7 the school bus.
inline constexpr std::string_view car_no = "CarNo";
// Vehicles 1 to this number are open.
inline constexpr std::string_view unlock_cars = "UnlockCars";
// Chosen sky, 1 or 2.
inline constexpr std::string_view sky_no = "SkyNo";
// 2 when both skies are open.
inline constexpr std::string_view unlock_sky = "UnlockSky";
// Chosen weather, 1 dry or 2 rain.
inline constexpr std::string_view weather_no = "WeatherNo";
// 2 when both weathers are open.
inline constexpr std::string_view unlock_weather = "UnlockWeather";

// The vehicle number of the school bus: every bus-or-car branch asks only for this one.
inline constexpr int bus_car_no = 7;

// Whether the chosen vehicle is the bus, read from the store at the moment of asking (any
// other number, 0 included, is the car side).
inline bool bus_chosen() { return store_get_int(car_no) == bus_car_no; }

}  // namespace sr::store_key
