// One drawn frame of level 4 offscreen: SDL's software renderer at 1280 x 720, the city, the
// bus, the HUD and its Chinese text. Only in builds with the window.
#if SCHOOLRUN_HAS_WINDOW
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "app/content_dir.h"
#include "app/register_game.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "engine/store/progress_store.h"
#include "frontend/offscreen_renderer.h"

namespace sr {
namespace {

void BM_DrawnFrameLevel4(benchmark::State& state) {
    register_game_behaviours(BehaviourRegistry::instance());
    Engine engine;
    std::vector<SceneFault> faults;
    auto library = load_content(engine, default_content_dir(), faults);
    if (!faults.empty()) throw std::runtime_error(describe_faults(faults));
    engine.store().set("LevelNo", 4);
    engine.store().set("CarNo", 7);
    engine.open_scene("Zorv City");
    engine.run_frames(120);  // the objective message is up, the HUD filled in
    OffscreenRenderer offscreen(1280, 720);
    for (auto _ : state) offscreen.render(engine);
}
BENCHMARK(BM_DrawnFrameLevel4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sr
#endif
