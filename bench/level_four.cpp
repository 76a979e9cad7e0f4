/*
 * Brings a game to the start of the level 4 drive and measures frames of it. level_four loads the
 * content, fills the store, opens the scene and clicks through its first message;
 * drive_level_four_frames then holds the throttle and steps that engine, using put_bus to start
 * each new lap. The drive needs the scene open, since it looks up BigBus at once.
 */
#include "bench/level_four.h"

#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "app/register_game.h"
#include "bench/counting_allocator.h"
#include "engine/behaviour_registry.h"
#include "engine/input.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/vehicle_drive.h"

namespace sr::bench {

Game::Game(const std::filesystem::path& content_dir) {
    register_game_behaviours(BehaviourRegistry::instance());
    std::vector<SceneFault> faults;
    library = load_content(engine, content_dir, faults);
    if (!faults.empty()) throw std::runtime_error(describe_faults(faults));
}

std::unique_ptr<Game> level_four(const std::filesystem::path& content_dir) {
    auto game = std::make_unique<Game>(content_dir);
    Engine& e = game->engine;
    e.store().set("LevelNo", 4);
    e.store().set("CarNo", 7);
    // A returning player: the first-run hint was dismissed in an earlier run.
    e.store().set("HintsSeen", 1);
    e.open_scene("Zorv City");
    const char* ok = "Canvas/BusMessage/Back/Ok";
    if (!e.run_until([&] { return e.find(ok) && e.find(ok)->active_in_hierarchy(); }, 10))
        throw std::runtime_error("level 4 shows no objective message");
    e.run_frames(30);
    e.click(e.find(ok));
    // The two clicks step the control choice twice, which ends on the steering wheel.
    e.click(e.find("Canvas/HUD/ControlButton"));
    e.click(e.find("Canvas/HUD/ControlButton"));
    return game;
}

void put_bus(Engine& e, float x, float z, float yaw) {
    GameObject& bus = *e.find("BigBus");
    bus.set_position(Vec3{x, 0, z});
    bus.set_rotation(Quat::from_yaw(yaw));
}

void drive_level_four_frames(benchmark::State& state, Engine& e) {
    e.input().set_key("up", true);
    const VehicleDrive& drive = *e.find("BigBus")->find_component<VehicleDrive>();
    double speeds = 0;
    int laps = 0;
    int since_start = 0;
    std::uint64_t allocations = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        // The first move comes before frame 180 and the next ones every 180 frames, so 1,800
        // iterations give 10 speed samples, each taken just before the bus goes back.
        if (++since_start == 180) {
            state.PauseTiming();
            speeds += std::fabs(drive.speed());
            ++laps;
            put_bus(e, -140, 76, 90);
            since_start = 0;
            state.ResumeTiming();
        }
        // Read right around the frame, so allocations made by moving the bus stay out of the
        // figure.
        std::uint64_t before = allocation_count();
        e.run_frame();
        allocations += allocation_count() - before;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    // Counted with the program's counting allocator (malloc and operator new, Box2D's too).
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The figure means something only while the bus really drives.
    state.counters["speed_m_per_s"] = laps > 0 ? speeds / laps : 0;
    // Fewer than 180 iterations finish no lap. That is tested first because 0.0 / 0 is NaN, and
    // NaN < 3 is false.
    if (laps == 0 || speeds / laps < 3) state.SkipWithError("the bus is not driving");
}

}  // namespace sr::bench
