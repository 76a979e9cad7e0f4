// What the frame, the load and the memory cost as the city is copied 1 to 64 times beside the
// level (bench/scaled_city.h): objects that merely exist should cost a frame nothing. And what
// adding or removing one object costs in the largest scene, against building it.
//
// Under callgrind (--instr-atstart=no) only the measured parts are counted (bench/run.sh).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cmath>
#include <map>
#include <vector>

#include "app/content_dir.h"
#include "bench/counting_allocator.h"
#include "bench/level_four.h"
#include "bench/scaled_city.h"
#include "engine/components.h"
#include "engine/input.h"
#include "engine/physics/colliders.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"

namespace sr {
namespace {

// Every object of the open scene (and of the objects kept across loads).
int objects_in(Engine& e) {
    int n = 0;
    e.world().for_each_object([&](GameObject&) { ++n; });
    return n;
}

const CityCopies& copies_of(int copies) {
    static std::map<int, CityCopies> read;
    auto it = read.find(copies);
    if (it == read.end()) it = read.emplace(copies, city_copies(copies)).first;
    return it->second;
}

// Level 4 at the start of its drive, with the copies built beside the city and taken up by
// the physics.
std::unique_ptr<bench::Game> level_four_with(int copies) {
    auto game = bench::level_four(default_content_dir());
    add_city_copies(game->engine, copies_of(copies));
    game->engine.run_frames(2);
    return game;
}

// The level-4 driving frame of bench/gameplay_bench.cpp, in a city with idle copies beside it.
void BM_DrivingFrameScaled(benchmark::State& state) {
    auto game = level_four_with(static_cast<int>(state.range(0)));
    bench::drive_level_four_frames(state, game->engine);
    state.counters["objects"] = objects_in(game->engine);
}
BENCHMARK(BM_DrivingFrameScaled)
    ->RangeMultiplier(2)
    ->Range(1, 64)
    ->Iterations(1800)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrivingFrameScaled)->Arg(0)->Iterations(1800)->Repetitions(3)->ReportAggregatesOnly(true);

// Opening the city from its file (read, parse, check and build, as the game does) with the
// copies built beside it; and the heap in use with it open (the engine, the content library
// and the scene).
void BM_LoadScaledCity(benchmark::State& state) {
    const CityCopies& copies = copies_of(static_cast<int>(state.range(0)));
    std::int64_t heap = 0;
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::int64_t before = bench::heap_bytes_in_use();
        {
            bench::Game game(default_content_dir());
            game.engine.store().set("LevelNo", 4);
            game.engine.store().set("CarNo", 7);
            state.ResumeTiming();
            game.engine.open_scene("Zorv City");
            add_city_copies(game.engine, copies);
            state.PauseTiming();
            heap = bench::heap_bytes_in_use() - before;
            objects = objects_in(game.engine);
        }
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadScaledCity)
    ->Arg(0)
    ->RangeMultiplier(2)
    ->Range(1, 64)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Building the city once its file is read and checked, with the 64 copies beside it: what an
// add or a remove is measured against.
void BM_BuildScaledCity64(benchmark::State& state) {
    bench::Game game(default_content_dir());
    game.engine.store().set("LevelNo", 4);
    game.engine.store().set("CarNo", 7);
    game.engine.open_scene("Zorv City");  // read and checked once
    add_city_copies(game.engine, copies_of(64));
    for (auto _ : state) {
        CALLGRIND_START_INSTRUMENTATION;
        game.engine.open_scene("Zorv City");
        add_city_copies(game.engine, copies_of(64));
        CALLGRIND_STOP_INSTRUMENTATION;
    }
}
BENCHMARK(BM_BuildScaledCity64)->Unit(benchmark::kMillisecond)->Iterations(5);

// One block (a box to draw and a solid collider, as the city's blocks have) added to, or
// removed from, a copy of the city in the 64-copy scene, with the two frames after it (where
// the physics takes it up or lets it go); the idle case is the same two frames alone.
enum class Change { Add, Remove, Idle };

void change_one_block(benchmark::State& state, Change change) {
    auto game = level_four_with(64);
    Engine& e = game->engine;
    Ref<GameObject> blocks = e.find("City copy 32/Blocks");
    if (!blocks) {
        state.SkipWithError("no City copy 32/Blocks");
        return;
    }
    auto add_block = [&] {
        Ref<GameObject> block = e.create_object("Added block", blocks);
        block->set_local_position(Vec3{12, 0, 12});
        Renderer& r = block->add_component<Renderer>();
        r.width = r.depth = 8;
        BoxCollider& box = block->add_component<BoxCollider>();
        box.width = box.depth = 8;
        return block;
    };
    e.run_frames(2);
    for (auto _ : state) {
        Ref<GameObject> block;
        if (change == Change::Remove) {
            state.PauseTiming();
            block = add_block();
            e.run_frames(2);
            state.ResumeTiming();
        }
        CALLGRIND_START_INSTRUMENTATION;
        if (change == Change::Add) block = add_block();
        if (change == Change::Remove) destroy(block);
        e.run_frames(2);
        CALLGRIND_STOP_INSTRUMENTATION;
        if (change == Change::Add) {
            state.PauseTiming();
            destroy(block);
            e.run_frames(2);
            state.ResumeTiming();
        }
    }
}
void BM_AddBlockIn64Copies(benchmark::State& state) { change_one_block(state, Change::Add); }
void BM_RemoveBlockIn64Copies(benchmark::State& state) { change_one_block(state, Change::Remove); }
void BM_IdleTwoFramesIn64Copies(benchmark::State& state) { change_one_block(state, Change::Idle); }
BENCHMARK(BM_AddBlockIn64Copies)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_RemoveBlockIn64Copies)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_IdleTwoFramesIn64Copies)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
}  // namespace sr
