// The page's side of the game: the C functions page.js calls. play() starts the game in the
// canvas, its frames driven by the browser's animation frames; run_script() and autoplay()
// run the game headless in the page and hand the trace back, so the browser build can be
// checked against the native one.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/register_game.h"
#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/input.h"
#include "engine/scene_file/content_library.h"
#include "engine/scene_file/game_tables_file.h"
#include "engine/store/progress_store.h"
#include "engine/trace.h"
#include "frontend/advert_overlay.h"
#include "frontend/game_window.h"
#include "frontend/input_mapper.h"
#include "frontend/letterbox.h"
#include "frontend/player_session.h"
#include "frontend/ui_painter.h"
#include "web/canvas_picture.h"

namespace sr {
namespace {

constexpr const char* content_dir = "/content";
constexpr const char* font_path = "/fonts/game.ttf";
// The page keeps the progress store in IndexedDB, mounted here by store_pre.js.
constexpr const char* store_path = "/persist/progress.db";
constexpr double frame_ms = 1000.0 / 60.0;
// Frames are due every 1/60 s; an animation frame up to this much before one is due runs it
// (a loaded machine's animation frames jitter by a few ms), one further ahead waits: a faster
// display's extra animation frames run no game frame.
constexpr double early_ms = 6.0;
// As in the window: a frame that took longer (the tab throttled) counts as this long.
constexpr double longest_frame_ms = 100.0;

// What the last call hands back to the page; valid until the next call.
std::string returned;

const char* hand_back(const nlohmann::json& value) {
    returned = value.dump();
    return returned.c_str();
}

void apply_settings(Engine& engine) {
    std::ifstream in(std::string(content_dir) + "/settings.json");
    if (!in) return;
    auto settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_object() && settings.contains("more_apps_url") && settings["more_apps_url"].is_string())
        engine.host().set_more_games_url(settings["more_apps_url"].get<std::string>());
}

// The game in the canvas, for as long as the page is open.
struct PageGame {
    std::unique_ptr<Engine> engine;
    std::shared_ptr<ContentLibrary> library;
    std::unique_ptr<GameWindow> window;
    double last_frame_ms = 0;
    double next_due_ms = 0;
    std::int64_t store_writes = 0;
    bool over = false;
    std::int64_t frame_limit = -1;
    // What the last frames cost (engine frame and drawing, in ms), for the benchmark.
    std::vector<double> frame_costs;
};
constexpr std::size_t kept_frame_costs = 3600;
PageGame* game = nullptr;

void tick(void*) {
    PageGame& g = *game;
    double now = emscripten_get_now();
    if (now < g.next_due_ms - early_ms) return;
    // A late frame (a slow one, a throttled tab) sets the pace anew instead of catching up.
    g.next_due_ms = std::max(g.next_due_ms + frame_ms, now);
    double since = now - g.last_frame_ms;
    g.last_frame_ms = now;
    auto real_ns = static_cast<std::int64_t>(std::min(since, longest_frame_ms) * 1e6);
    bool go_on = false;
    try {
        go_on = g.window->frame(real_ns) && !g.engine->quit_requested() &&
                (g.frame_limit < 0 || g.engine->frame() < g.frame_limit);
        if (g.frame_costs.size() < kept_frame_costs) g.frame_costs.push_back(emscripten_get_now() - now);
    } catch (const std::exception& e) {
        EM_ASM({ schoolrunPage.failed(UTF8ToString($0)); }, e.what());
    }
    // Each write is made durable in IndexedDB as soon as the frame that made it is over.
    std::int64_t writes = g.engine->trace().count("store");
    if (writes != g.store_writes) {
        g.store_writes = writes;
        EM_ASM({ schoolrunPage.saveStore(); });
    }
    if (!go_on) {
        g.over = true;
        emscripten_cancel_main_loop();
        EM_ASM({ schoolrunPage.ended(); });
    }
}

}  // namespace
}  // namespace sr

using namespace sr;

extern "C" {

// Starts the game in the scene (the main menu unless the address names another, as `play
// --scene` does), for frame_limit frames (-1: for good). Returns "" or, when it cannot start
// (a refused progress store, a scene fault, no such scene), the reason; nothing has been
// written then.
EMSCRIPTEN_KEEPALIVE const char* schoolrun_play(int frame_limit, const char* scene) {
    if (game) return "the game is already running";
    auto g = std::make_unique<PageGame>();
    try {
        EngineOptions options;
        options.store_path = store_path;
        g->engine = std::make_unique<Engine>(options);
        std::vector<SceneFault> faults;
        g->library = load_content(*g->engine, content_dir, faults);
        if (!faults.empty()) {
            returned = describe_faults(faults);
            return returned.c_str();
        }
        apply_settings(*g->engine);
        if (!g->engine->has_scene(scene)) {
            returned = std::string("no scene named \"") + scene + "\"";
            return returned.c_str();
        }
        WindowOptions window_options;
        window_options.font_path = font_path;
        g->window = std::make_unique<GameWindow>(*g->engine, window_options);
        g->engine->open_scene(scene);
        g->store_writes = g->engine->trace().count("store");
    } catch (const std::exception& e) {
        returned = e.what();
        return returned.c_str();
    }
    g->frame_limit = frame_limit;
    g->last_frame_ms = emscripten_get_now() - frame_ms;
    g->next_due_ms = emscripten_get_now();
    game = g.release();
    emscripten_set_main_loop_arg(tick, nullptr, 0, 0);
    return "";
}

// The page was hidden or shown again: the game pauses as the window does when minimised (the
// session's covered state: nothing steps, what was held is let go, the sound pauses), and the
// first frame back is not counted as long.
EMSCRIPTEN_KEEPALIVE void schoolrun_set_hidden(int hidden) {
    if (!game || game->over) return;
    game->window->session().set_covered(hidden != 0);
    if (!hidden) {
        game->last_frame_ms = emscripten_get_now() - frame_ms;
        game->next_due_ms = emscripten_get_now();
    }
}

// The phone's orientation as a tilt from -1 to 1; NaN when it stops reporting.
EMSCRIPTEN_KEEPALIVE void schoolrun_set_device_tilt(float tilt) {
    if (!game) return;
    if (tilt != tilt)
        game->window->session().input().clear_device_tilt();
    else
        game->window->session().input().set_device_tilt(std::clamp(tilt, -1.0f, 1.0f));
}

// The frame number, the open scene, the advert showing, the tilt and control scheme, and the
// store, for the tests.
EMSCRIPTEN_KEEPALIVE const char* schoolrun_state() {
    nlohmann::json state = {{"running", game != nullptr && !game->over}};
    if (game) {
        state["frame"] = game->engine->frame();
        state["scene"] = game->engine->active_scene_name();
        auto overlay = game->engine->host().overlay();
        state["advert"] = overlay == DesktopHost::Overlay::RewardedVideo  ? "video"
                          : overlay == DesktopHost::Overlay::Interstitial ? "interstitial"
                                                                          : "";
        state["tilt"] = game->engine->input().tilt();
        state["scheme"] = InputMapper::scheme_of(*game->engine);
        state["store"] = nlohmann::json::object();
        for (const auto& [key, value] : game->engine->store().entries()) state["store"][key] = value;
    }
    return hand_back(state);
}

// What each frame since the last call cost, engine and drawing, in milliseconds.
EMSCRIPTEN_KEEPALIVE const char* schoolrun_take_frame_costs() {
    if (!game) return hand_back(nlohmann::json::array());
    nlohmann::json costs = game->frame_costs;
    game->frame_costs.clear();
    return hand_back(costs);
}

// The object's state as the script command `dump` prints it, for the tests; "" when no game runs.
EMSCRIPTEN_KEEPALIVE const char* schoolrun_dump(const char* path) {
    if (!game) return "";
    std::ostringstream none;
    returned = ScriptRunner(*game->engine, none, none).dump(path);
    return returned.c_str();
}

// Where the UI object at path (or "advert/skip", "advert/close": the overlay's buttons) is on
// the canvas, in canvas pixels ({} when it is absent, off or has no picture), so a test can
// put a finger on it as a player would.
EMSCRIPTEN_KEEPALIVE const char* schoolrun_where(const char* path) {
    if (!game) return hand_back(nlohmann::json::object());
    UiRect rect;
    std::string name = path;
    if (name == "advert/skip") {
        rect = AdvertOverlay::skip_button;
    } else if (name == "advert/close") {
        rect = AdvertOverlay::close_button;
    } else {
        Ref<GameObject> object = game->engine->find(path);
        if (!object || !object->active_in_hierarchy() || !UiPainter::rect_of(*object, rect))
            return hand_back(nlohmann::json::object());
    }
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    SDL_FRect r = Letterbox::fit(w, h).to_window(rect);
    return hand_back({{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}});
}

// A scenario script run headless in the page, as `schoolrun script` runs it: the trace (and
// dump lines) as the native command writes them to standard output, its messages, and the
// exit code. events: a comma-separated filter, or "" for every event.
EMSCRIPTEN_KEEPALIVE const char* schoolrun_run_script(const char* text, const char* events) {
    std::ostringstream out, err;
    int code = 0;
    Script parsed;
    try {
        parsed = parse_script(text, "<page>");
    } catch (const ScriptError& e) {
        return hand_back({{"code", 2}, {"out", ""}, {"err", std::string(e.what()) + "\n"}});
    }
    try {
        EngineOptions options;
        options.trace = &out;
        std::string filter = events;
        for (std::size_t at = 0; !filter.empty() && at <= filter.size();) {
            std::size_t comma = std::min(filter.find(',', at), filter.size());
            options.trace_events.push_back(filter.substr(at, comma - at));
            at = comma + 1;
        }
        Engine engine(options);
        std::vector<SceneFault> faults;
        auto library = load_content(engine, content_dir, faults);
        if (!faults.empty()) return hand_back({{"code", 1}, {"out", ""}, {"err", describe_faults(faults) + "\n"}});
        ScriptRunner runner(engine, out, err, library.get());
        code = runner.run(parsed);
    } catch (const std::exception& e) {
        err << "<page>: " << e.what() << "\n";
        code = 1;
    }
    return hand_back({{"code", code}, {"out", out.str()}, {"err", err.str()}});
}

// schoolrun autoplay in the page: the table it prints, the trace, the exit code.
EMSCRIPTEN_KEEPALIVE const char* schoolrun_autoplay(const char* levels, const char* vehicle, unsigned seed) {
    autoplay::Options options;
    std::ostringstream out, err;
    if (!autoplay::parse_levels(levels, options.first_level, options.last_level))
        return hand_back({{"code", 2}, {"out", ""}, {"err", std::string("no such levels: ") + levels}});
    options.vehicle = autoplay::parse_vehicle(vehicle);
    if (options.vehicle == 0)
        return hand_back({{"code", 2}, {"out", ""}, {"err", std::string("no such vehicle: ") + vehicle}});
    options.seed = seed;
    options.content = content_dir;
    options.trace = "/tmp/autoplay-trace.jsonl";
    int code = autoplay::run(options, out, err);
    std::ifstream in(options.trace, std::ios::binary);
    std::ostringstream trace;
    trace << in.rdbuf();
    std::remove(options.trace.c_str());
    return hand_back({{"code", code}, {"out", out.str()}, {"err", err.str()}, {"trace", trace.str()}});
}

}  // extern "C"

int main() {
    // Emscripten answers the first umask() with 0777, so a file written the careful way
    // (chmod to 0666 less the umask, as output files are) could not be read back: give the
    // page the usual mask a shell gives.
    umask(022);
    // The game tables at once, so the page knows its levels and vehicles before any scene opens.
    std::vector<SceneFault> faults;
    load_game_tables(content_dir, std::string(content_dir) + "/game_tables.json", faults);
    if (!faults.empty()) std::cerr << describe_faults(faults) << "\n";
    register_game_behaviours(BehaviourRegistry::instance());
    // A script's `screenshot` draws into the page's picture canvas.
    set_screenshot_hook([](Engine& engine, const std::string& name) { show_in_canvas(engine, name, font_path); });
    EM_ASM({ schoolrunPage.ready(); });
    return 0;
}
