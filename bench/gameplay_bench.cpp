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
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene_file/content_library.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/vehicle_drive.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace sr {
namespace {

const char* const city = "Zorv City";

// The game as `schoolrun` runs it headless: every behaviour registered, the content installed.
struct Game {
    Game() {
        register_game_behaviours(BehaviourRegistry::instance());
        std::vector<SceneFault> faults;
        library = load_content(engine, default_content_dir(), faults);
        if (!faults.empty()) throw std::runtime_error(describe_faults(faults));
    }
    Engine engine;
    std::shared_ptr<ContentLibrary> library;
};

// Level 4 with the bus, its objective read and dismissed, the steering wheel chosen: the moment
// a player starts to drive.
std::unique_ptr<Game> level_four() {
    auto game = std::make_unique<Game>();
    Engine& e = game->engine;
    e.store().set("LevelNo", 4);
    e.store().set("CarNo", 7);
    e.open_scene(city);
    const char* ok = "Canvas/BusMessage/Back/Ok";
    if (!e.run_until([&] { return e.find(ok) && e.find(ok)->active_in_hierarchy(); }, 10))
        throw std::runtime_error("level 4 shows no objective message");
    e.run_frames(30);
    e.click(e.find(ok));
    e.click(e.find("Canvas/HUD/ControlButton"));
    e.click(e.find("Canvas/HUD/ControlButton"));
    return game;
}

void put_bus(Engine& e, float x, float z, float yaw) {
    GameObject& bus = *e.find("BigBus");
    bus.set_position(Vec3{x, 0, z});
    bus.set_rotation(Quat::from_yaw(yaw));
}

void BM_EmptySceneFrame(benchmark::State& state) {
    Engine engine;
    engine.register_scene("Empty", [](Engine&) {});
    engine.open_scene("Empty");
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) engine.run_frame();
    CALLGRIND_STOP_INSTRUMENTATION;
}
BENCHMARK(BM_EmptySceneFrame)->Iterations(100'000)->Repetitions(5)->ReportAggregatesOnly(true);

// Eastward along the lane where level 4 starts, put back at the start every 3 s of game time
// so the bus stays on the road at speed.
void BM_GameplayFrameDriving(benchmark::State& state) {
    auto game = level_four();
    Engine& e = game->engine;
    e.input().set_key("up", true);
    const VehicleDrive& drive = *e.find("BigBus")->find_component<VehicleDrive>();
    double speeds = 0;
    int laps = 0;
    int since_start = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        if (++since_start == 180) {
            state.PauseTiming();
            speeds += std::fabs(drive.speed());
            ++laps;
            put_bus(e, -140, 76, 90);
            since_start = 0;
            state.ResumeTiming();
        }
        e.run_frame();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    // The figure means something only while the bus really drives.
    state.counters["speed_m_per_s"] = laps > 0 ? speeds / laps : 0;
    if (laps == 0 || speeds / laps < 3) state.SkipWithError("the bus is not driving");
}
BENCHMARK(BM_GameplayFrameDriving)->Iterations(1800)->Repetitions(5)->ReportAggregatesOnly(true);

// Held in level 4's first stop (about 23 s of boarding): the zone's stays, the children's
// walks and the stop's counters every frame.
void BM_GameplayFrameInAStop(benchmark::State& state) {
    auto game = level_four();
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
    Game game;
    game.engine.store().set("LevelNo", 4);
    game.engine.store().set("CarNo", 7);
    std::vector<SceneFault> faults;
    game.library->check(city, faults);
    for (auto _ : state) game.engine.open_scene(city);
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sr
