#pragma once
// Loading scenes by name.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/timing.h"

namespace sr {

// Replaces the open scene at the end of the current frame; the code after the request still
// runs. A name that no scene has is a clear error in the debug log and changes nothing.
// Traced as "load" (how "plain").
void load_scene(std::string_view name);

// A pending asynchronous load. While activation is not allowed the loaded scene is held back
// and the operation does not complete; once allowed, the engine switches scenes as soon as
// loading has finished, at the end of that frame.
class AsyncLoad {
public:
    AsyncLoad() = default;
    explicit AsyncLoad(std::uint32_t id) : id_(id) {}
    bool valid() const { return id_ != 0; }
    std::uint32_t id() const { return id_; }
    void set_allow_activation(bool allow);
    bool allow_activation() const;
    bool is_done() const;
    float progress() const;  // 0..1 of the loading itself

private:
    std::uint32_t id_ = 0;
};

// Starts loading in the background; traced as "load" (how "async").
AsyncLoad load_scene_async(std::string_view name);

std::string active_scene_name();

inline detail::RoutineAwaiter wait_until_done(AsyncLoad operation) {
    return {RoutineWait{.kind = WaitKind::AsyncLoad, .operation = operation.id()}};
}

}  // namespace sr
