#pragma once
// A small scene for the window's tests, built with the engine itself: a camera over a red
// bus, a zone and a route marker, and a canvas with a meter, a message box, a locked item,
// buttons whose handlers note their taps, and the on-screen driving controls.
#include <memory>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "tests/trace_query.h"

namespace sr::tests {

inline const Color bus_red{0.9f, 0.1f, 0.1f, 1.0f};
inline const Color meter_green{0.1f, 0.8f, 0.2f, 1.0f};
inline const Color panel_blue{0.1f, 0.2f, 0.6f, 1.0f};

struct Fixture {
    std::unique_ptr<Engine> engine;
    Fixture();
    GameObject& object(const std::string& path) { return *engine->find(path); }
};

// The handler methods the fixture's buttons ran, in order (cleared by each Fixture).
std::vector<std::string>& tapped();

// The centre of an object's UI rectangle in the pixels of a 1280 x 720 frame.
struct Spot {
    int x = 0, y = 0;
};
Spot spot_of(const GameObject& object);

}  // namespace sr::tests
