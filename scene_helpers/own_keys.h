#pragma once
// The store keys of our own additions (settings, hints, best results), kept apart from the
// game's eight. Every one reads 0 when never written, so 0 is always the default.
#include <array>
#include <string>
#include <string_view>

namespace sr::own_keys {

inline constexpr std::string_view music_off = "SettingMusicOff";
inline constexpr std::string_view sounds_off = "SettingSoundsOff";
inline constexpr std::string_view north_up = "SettingNorthUp";        // 0 heading-up, 1 north-up
inline constexpr std::string_view controls = "SettingControls";       // the scheme a level starts with
inline constexpr std::string_view adverts_off = "SettingAdvertsOff";  // 0 capped, 1 none

inline constexpr std::array<std::string_view, 5> settings = {music_off, sounds_off, north_up, controls, adverts_off};
// 1 once the first-run hint has been dismissed.
inline constexpr std::string_view hints_seen = "HintsSeen";

// A level's best result (for every level of the game tables): the most seconds left on its countdown and the most fuel
// left (in whole percent, rounded up, so a finished level never reads 0) over every completed run.
inline std::string best_time_left(int level) { return "BestTimeLeft" + std::to_string(level); }
inline std::string best_fuel_left(int level) { return "BestFuelLeft" + std::to_string(level); }

}  // namespace sr::own_keys
