#pragma once
// The store keys of our own additions (settings, hints, best results), kept apart from the
// game's eight. Every one reads 0 when never written, so 0 is always the default.
#include <array>
#include <string>
#include <string_view>

namespace sr::own_keys {

inline constexpr std::string_view music_off = "SettingMusicOff";
inline constexpr std::string_view sounds_off = "SettingSoundsOff";
inline constexpr std::string_view north_up = "SettingNorthUp";  // 0 heading-up, 1 north-up

inline constexpr std::array<std::string_view, 3> settings = {music_off, sounds_off, north_up};

}  // namespace sr::own_keys
