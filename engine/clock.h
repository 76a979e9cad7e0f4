#pragma once
// The engine's clock: frame count, game time and real time in integer nanoseconds.
//
// Integers, not float sums, so that waits land on the frame a person would count: at
// 16,666,667 ns a frame, 0.1 s ends after exactly 6 frames and 3 s after exactly 180.
#include <cstdint>

namespace sr {

struct Clock {
    static constexpr std::int64_t fixed_step_ns = 20'000'000;
    // At most this much game time is spent in fixed steps per frame, so a stalled frame
    // does not snowball into ever more steps.
    static constexpr std::int64_t max_fixed_per_frame_ns = 333'333'333;

    std::int64_t frame = 0;          // frames since the run began (the current frame's number)
    std::int64_t game_ns = 0;        // game time at the current frame
    std::int64_t real_ns = 0;        // real time at the current frame
    std::int64_t delta_game_ns = 0;  // game time this frame added (0 while the time scale is 0)
    std::int64_t delta_real_ns = 0;  // real time this frame added
    std::int64_t fixed_accumulator_ns = 0;
    float scale = 1.0f;  // 0 or 1; survives scene loads
};

}  // namespace sr
