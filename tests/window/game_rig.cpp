// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include "game_rig.h"

#include <cmath>
#include <stdexcept>

#include "app/register_game.h"
#include "engine/behaviour_registry.h"
#include "engine/errors.h"
#include "frontend/ui_painter.h"
#include "platform/store.h"

namespace sr::tests {

// Compares red, green and blue one by one, limits included; alpha plays no part.
bool near(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

GameRig::GameRig(const std::vector<std::pair<std::string, int>>& store) {
    register_game_behaviours(BehaviourRegistry::instance());
    EngineOptions options;
    // The engine writes into the rig's own stream. That member is declared before the engine, so
    // it is destroyed after it.
    options.trace = &trace;
    engine = std::make_unique<Engine>(options);
    std::vector<SceneFault> faults;
    library = load_content(*engine, std::string(SCHOOLRUN_SOURCE_DIR) + "/content", faults);
    // Faults are gathered over the whole load and thrown as one message, so a broken content
    // folder stops the test here.
    if (!faults.empty()) throw std::runtime_error(describe_faults(faults));
    for (const auto& [key, value] : store) store_set_int(key, value);
}

GameObject& GameRig::object(const std::string& path) {
    GameObject* o = engine->find(path).get();
    // Throws with the path, so a misspelt name in a test doesn't end in a null dereference.
    if (!o) throw EngineError("no object at " + path);
    return *o;
}

Color GameRig::at(float ref_x, float ref_y) const {
    const Letterbox& box = offscreen.frame().letterbox();
    // Uses the letterbox of the frame, so render() comes first. At a scale of 2/3 with no bars,
    // reference x 100 reads column 66.
    return offscreen.pixel(static_cast<int>(box.x + ref_x * box.scale), static_cast<int>(box.y + ref_y * box.scale));
}

UiRect GameRig::rect(const std::string& path) {
    UiRect r;
    if (!UiPainter::rect_of(object(path), r)) throw EngineError(path + " has no UI rectangle");
    return r;
}

int GameRig::count(const UiRect& area, Color color, float tolerance) const {
    const Letterbox& box = offscreen.frame().letterbox();
    SDL_FRect w = box.to_window(area);
    int n = 0;
    // The far edges are left out. An area of 900, 560, 120, 60 covers columns 600 to 679 and rows
    // 373 to 412, which is 3200 pixels.
    for (int y = static_cast<int>(w.y); y < static_cast<int>(w.y + w.h); ++y)
        for (int x = static_cast<int>(w.x); x < static_cast<int>(w.x + w.w); ++x)
            if (near(offscreen.pixel(x, y), color, tolerance)) ++n;
    return n;
}

}  // namespace sr::tests
#endif
