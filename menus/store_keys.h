#pragma once
// The eight keys of the progress store, in one place: every reader and writer names its key
// through these constants, so a misspelt key cannot quietly read 0.
#include <array>
#include <string_view>

#include "platform/game_tables.h"
#include "platform/store.h"

namespace sr::store_key {

// Level number of the level to play, 1 to the game tables' level count (one or two more only
// through GameController).
inline constexpr std::string_view level_no = "LevelNo";
// Levels 1 to this number are open.
inline constexpr std::string_view unlock_levels = "UnlockLevels";
// Chosen vehicle, numbered as in the game tables: the cars and taxis and the school bus.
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

// All eight, for the store command, which warns of any other key.
inline constexpr std::array<std::string_view, 8> all = {level_no, unlock_levels, car_no,     unlock_cars,
                                                        sky_no,   unlock_sky,    weather_no, unlock_weather};

// The vehicle number of the school bus: every bus-or-car branch asks only for this one.
inline int bus_car_no() { return game_tables().bus_number(); }

// Whether the chosen vehicle is the bus, read from the store at the moment of asking (any
// other number, 0 included, is the car side).
inline bool bus_chosen() { return store_get_int(car_no) == bus_car_no(); }

}  // namespace sr::store_key
