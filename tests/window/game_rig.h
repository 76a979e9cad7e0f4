#pragma once
// The real game for the window's tests: every behaviour registered, the content folder of
// the source tree loaded, the trace kept, and an offscreen frame to probe.
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "frontend/offscreen_renderer.h"

namespace sr::tests {

struct GameRig {
    // The store values are written (and traced) in the order given, before anything opens.
    explicit GameRig(const std::vector<std::pair<std::string, int>>& store = {});

    GameObject& object(const std::string& path);
    void frames(int n) { engine->run_frames(n); }
    // Renders the current state; probes then read the frame in reference coordinates.
    void render() { offscreen.render(*engine); }
    Color at(float ref_x, float ref_y) const;
    // The reference rectangle of an object's UI (as drawn, with its animated scale).
    UiRect rect(const std::string& path);
    // Pixels of the last frame inside the reference rectangle that are near the colour.
    int count(const UiRect& area, Color color, float tolerance = 0.06f) const;

    std::ostringstream trace;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<ContentLibrary> library;
    OffscreenRenderer offscreen{1280, 720};
};

bool near(Color a, Color b, float tolerance = 0.06f);

}  // namespace sr::tests
