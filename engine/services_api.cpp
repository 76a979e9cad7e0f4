// The platform's time, scene loading, application, rendering and reflection services.
#include <charconv>
#include <cmath>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/trace.h"
#include "platform/application.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/scene_loading.h"
#include "platform/timing.h"

namespace sr {

// ---- Time ----

namespace {
// Divides as double and narrows last, so the value is rounded to float only once, at the end.
float seconds(std::int64_t ns) { return static_cast<float>(static_cast<double>(ns) / 1e9); }
}  // namespace

float game_time() { return seconds(Engine::current().clock().game_ns); }
float real_time() { return seconds(Engine::current().clock().real_ns); }
float delta_time() { return seconds(Engine::current().clock().delta_game_ns); }
float time_scale() { return Engine::current().clock().scale; }
void set_time_scale(float scale) { Engine::current().set_time_scale(scale); }

// For 0.1f the product is about 100000.0015, which rounds to 100000 and gives 100,000,000 ns;
// scaling straight to nanoseconds would give 100,000,001. Times under half a microsecond become 0.
std::int64_t seconds_to_ns(float s) {
    // Whole microseconds first, so 0.1f (0.100000001...) is exactly 100,000 us.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(s) * 1e6)) * 1000;
}

std::int64_t detail::game_time_ns() { return Engine::current().clock().game_ns; }
std::int64_t detail::real_time_ns() { return Engine::current().clock().real_ns; }
std::int64_t detail::frame_number() { return Engine::current().clock().frame; }

// ---- Scene loading ----

void load_scene(std::string_view name) { Engine::current().request_load(name); }

// The handle carries only the operation's id, and each question asked of it looks the operation up
// again.
AsyncLoad load_scene_async(std::string_view name) { return AsyncLoad(Engine::current().request_async_load(name)); }

std::string active_scene_name() { return Engine::current().active_scene_name(); }

namespace {
// Null for an id the scene manager does not know. The callers below then ignore a set and answer
// false to a query.
SceneManager::Operation* operation_of(std::uint32_t id) { return Engine::current().scenes().operation(id); }
}  // namespace

// Clearing the flag holds a finished load at progress 0.9. Setting it again lets the switch happen
// at the end of a frame, not inside this call.
void AsyncLoad::set_allow_activation(bool allow) {
    if (auto* op = operation_of(id_)) op->allow_activation = allow;
}
bool AsyncLoad::allow_activation() const {
    auto* op = operation_of(id_);
    return op && op->allow_activation;
}
bool AsyncLoad::is_done() const {
    auto* op = operation_of(id_);
    return op && op->done;
}
float AsyncLoad::progress() const { return Engine::current().scenes().progress(id_); }

// ---- Application ----

void quit_application() { Engine::current().request_quit(); }
void open_url(std::string_view url) { Engine::current().open_url(std::string(url)); }
void keep_screen_awake() { Engine::current().keep_screen_awake(); }
bool back_key_held() { return Engine::current().input().back_key_held(); }
void debug_log(std::string_view text) { Engine::current().trace().event(TraceEvent::Log).str("text", text); }
void raise_error(std::string text) { throw LogicError(text); }

// ---- Rendering settings ----

void set_sky_material(Material material) { Engine::current().set_sky(material); }
Material sky_material() { return Engine::current().sky(); }
void set_ambient_from_sky() { Engine::current().set_ambient_from_sky(); }

// ---- Reflection ----

std::optional<std::int32_t> parse_int_argument(std::string_view text) {
    // from_chars skips no spaces and takes no plus sign, so "-5" is read while " 5" and "+5" are
    // refused, whatever the locale.
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "12a" yields 12 but leaves rest at the "a", so it is
    // refused. 2147483648 is one too large and comes back as a range error, not a wrapped value.
    if (text.empty() || error != std::errc() || rest != end) return std::nullopt;
    return value;
}

}  // namespace sr
