#pragma once
// A small gameplay scene for the level flow's tests: two level managers (bus and car, the
// chosen mode's one active), eight start points and level objects, the dialogs, the message
// box, the fuel gauge, the sound switch and the pause buttons, built in C++.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "tests/trace_query.h"

namespace sr::tests {

struct LevelSceneOptions {
    bool bus_mode = true;      // which level manager is active
    std::string message_text;  // what the message box's text holds before typing
    // Adds more to the scene after the base objects (countdowns, GameController ...).
    std::function<void(Engine&)> extra;
};

inline LevelSceneOptions with_extra(std::function<void(Engine&)> extra) {
    LevelSceneOptions o;
    o.extra = std::move(extra);
    return o;
}
inline LevelSceneOptions with_text(std::string text) {
    LevelSceneOptions o;
    o.message_text = std::move(text);
    return o;
}
inline LevelSceneOptions in_mode(bool bus_mode) {
    LevelSceneOptions o;
    o.bus_mode = bus_mode;
    return o;
}

// Start point n (1..8) stands here, facing this way.
Vec3 start_position(int level);
float start_yaw(int level);

// Destroys the engine, failing the test for every error it reported on the way: a fault
// that the engine caught and traced must not pass unseen.
struct CheckErrors {
    void operator()(Engine* engine) const;
};
using EnginePtr = std::unique_ptr<Engine, CheckErrors>;

// An engine with recording trace, in-memory store, the logic's behaviours registered and
// the scenes "Zorv City" (the fixture) and "Main_Menu" (empty), plus the aliases the game uses.
EnginePtr make_engine(LevelSceneOptions options = {});

// Recorded events of one name with every given field: {{"path", "BusLevel"}, {"clip", "fail"}}.
int count_events(Engine& engine, std::string_view event, trace_query::Fields fields = {});
// The recorded line number of the first event of the name with the fields, or -1.
int first_event(Engine& engine, std::string_view event, trace_query::Fields fields = {});

}  // namespace sr::tests
