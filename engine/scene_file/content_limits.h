#pragma once
// The numbers and counts a content file may hold. Past them the engine could not hold the
// value (a float turned infinite, nanoseconds overflowed, the physics library's assertions)
// or the run would grow without bound; each is far past anything the game's own scenes use
// (content/README.md gives the figures). The check refuses anything beyond them, so the
// engine never meets a value it cannot hold.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace sr::content_limits {

// Metres from the origin, in the object's own space and in the world's.
constexpr double max_position = 100'000;
// Sizes of colliders, drawn shapes and vehicles: above 0 and at most this many metres.
constexpr double max_size = 10'000;
// An object's scale on each axis, and the product of the scales down to it.
constexpr double max_scale = 1'000;
// Any other number: times in seconds, speeds, colours, screen pixels, frequencies.
constexpr double max_magnitude = 1'000'000;
// A sound's length in seconds (it is synthesised whole before it plays).
constexpr double max_sound_seconds = 600;

constexpr std::size_t max_objects = 10'000;
constexpr std::size_t max_colliders = 1'000;
constexpr std::size_t max_bodies = 100;

// The value as a float when it is a number within limit (|v| <= limit); nothing otherwise.
inline std::optional<float> bounded_float(const nlohmann::json& value, double limit = max_magnitude) {
    if (!value.is_number()) return std::nullopt;
    double v = value.get<double>();
    if (!(v >= -limit && v <= limit)) return std::nullopt;  // NaN fails too
    return static_cast<float>(v);
}

// "from -100000 to 100000", for messages.
inline std::string range_text(double limit) {
    std::string n = std::to_string(static_cast<long long>(limit));
    return "from -" + n + " to " + n;
}

}  // namespace sr::content_limits
