#pragma once
// The game as `schoolrun` runs it headless, set up at the moment a player starts to drive
// level 4 with the bus: shared by the gameplay and the scaling benchmarks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/scene_file/content_library.h"

namespace sr::bench {

// Every behaviour registered, the content of the folder installed.
struct Game {
    explicit Game(const std::filesystem::path& content_dir);
    Engine engine;
    std::shared_ptr<ContentLibrary> library;
};

// Level 4 with the bus, its objective read and dismissed, the steering wheel chosen, the
// first-run hint dismissed in an earlier run (as a returning player has it).
std::unique_ptr<Game> level_four(const std::filesystem::path& content_dir);

// Puts the bus at a point of the ground plane, heading yaw degrees.
void put_bus(Engine& e, float x, float z, float yaw);

// Drives the bus at full throttle for each iteration of the benchmark, one frame each, put back
// at the start of the straight every 180 frames (outside the timing) so it stays on the road at
// speed. Callgrind counts only these frames. Sets the counters "allocations_per_frame" and
// "speed_m_per_s", and fails the benchmark when the bus is not really driving.
void drive_level_four_frames(benchmark::State& state, Engine& e);

}  // namespace sr::bench
