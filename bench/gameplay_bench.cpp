// The cost of one gameplay frame of the real game, engine and logic, no drawing: the bus on
// level 4 of "Zorv City", driving with the throttle held, and standing in the first stop while
// the children board; an empty scene's frame is the floor below both. Also what opening the
// city costs: reading and checking its file, and building it.
//
// Under callgrind (--instr-atstart=no) only the measured frames are counted, so its total
// divided by the iterations is the instructions per frame (bench/run.sh does this).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/content_dir.h"
#include "app/register_game.h"
#include "bench/counting_allocator.h"
#include "bench/level_four.h"
#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene_file/content_library.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/vehicle_drive.h"
#include "platform/physics.h"

namespace sr {
namespace {

const char* const city = "Zorv City";
using bench::Game;
using bench::level_four;
using bench::put_bus;

void BM_EmptySceneFrame(benchmark::State& state) {
    Engine engine;
    engine.register_scene("Empty", [](Engine&) {});
    engine.open_scene("Empty");
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) engine.run_frame();
    CALLGRIND_STOP_INSTRUMENTATION;
}
BENCHMARK(BM_EmptySceneFrame)->Iterations(100'000)->Repetitions(5)->ReportAggregatesOnly(true);

// Eastward along the lane where level 4 starts, at full throttle.
void BM_GameplayFrameDriving(benchmark::State& state) {
    auto game = level_four(default_content_dir());
    bench::drive_level_four_frames(state, game->engine);
}
BENCHMARK(BM_GameplayFrameDriving)->Iterations(1800)->Repetitions(5)->ReportAggregatesOnly(true);

// Allocations of steady driving frames: after 600 frames of driving (the objective typed, the
// engine's buffers grown), every frame counted with the program's counting allocator.
void BM_SteadyDrivingFrameAllocations(benchmark::State& state) {
    auto game = level_four(default_content_dir());
    Engine& e = game->engine;
    e.input().set_key("up", true);
    int since_start = 0;
    std::uint64_t allocations = 0;
    auto drive_a_frame = [&] {
        if (++since_start == 180) {
            put_bus(e, -140, 76, 90);
            since_start = 0;
        }
        std::uint64_t before = bench::allocation_count();
        e.run_frame();
        return bench::allocation_count() - before;
    };
    for (int i = 0; i < 600; ++i) drive_a_frame();
    for (auto _ : state) allocations += drive_a_frame();
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyDrivingFrameAllocations)->Iterations(1800);

// Held in level 4's first stop (about 23 s of boarding): the zone's stays, the children's
// walks and the stop's counters every frame.
void BM_GameplayFrameInAStop(benchmark::State& state) {
    auto game = level_four(default_content_dir());
    Engine& e = game->engine;
    put_bus(e, -120, -80, 90);
    RigidBody* body = e.find("BigBus")->find_component<RigidBody>();
    if (!e.run_until([&] { return body->is_kinematic(); }, 5)) {
        state.SkipWithError("the bus is not held in the stop");
        return;
    }
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) e.run_frame();
    CALLGRIND_STOP_INSTRUMENTATION;
    if (!body->is_kinematic()) state.SkipWithError("the stop let the bus go during the measurement");
}
// 900 frames (15 s) fit inside one boarding.
BENCHMARK(BM_GameplayFrameInAStop)->Iterations(900)->Repetitions(5)->ReportAggregatesOnly(true);

// Reading "Zorv City.json", parsing it and checking it against every behaviour, asset and tag.
void BM_LoadAndCheckCity(benchmark::State& state) {
    register_game_behaviours(BehaviourRegistry::instance());
    for (auto _ : state) {
        state.PauseTiming();
        Assets assets;
        ContentLibrary library(default_content_dir(), assets);
        std::vector<SceneFault> faults;
        state.ResumeTiming();
        if (!library.check(city, faults)) state.SkipWithError(describe_faults(faults).c_str());
    }
}
BENCHMARK(BM_LoadAndCheckCity)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Building the checked city into the engine (objects, components, fields, creation hooks).
void BM_BuildCity(benchmark::State& state) {
    Game game(default_content_dir());
    game.engine.store().set("LevelNo", 4);
    game.engine.store().set("CarNo", 7);
    std::vector<SceneFault> faults;
    game.library->check(city, faults);
    for (auto _ : state) game.engine.open_scene(city);
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sr
