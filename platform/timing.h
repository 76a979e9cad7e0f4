#pragma once
// Time, the time scale and resumable routines.
//
// Game time advances by the frame's real length times the time scale (0 or 1); real time
// always advances. The engine keeps both as integer nanoseconds; a wait or a delay given in
// float seconds is rounded to whole microseconds first, so 0.1 s ends after exactly 6 frames
// of 1/60 s and 3 s after exactly 180.
//
// Delayed calls by method name (invoke, invoke_repeating, cancel_invoke) are members of
// Behaviour (scene.h). Routines are C++20 coroutines returning Routine, started with
// Behaviour::start_routine; starting one runs its first step at once. They wait with
//   co_await next_frame();                 one frame
//   co_await wait_seconds(1.0f);           game time (stands still at time scale 0)
//   co_await wait_real_seconds(0.1f);      real time (runs on at time scale 0)
//   co_await wait_until_done(operation);   an asynchronous scene load (scene_loading.h)
// A routine stops when its object is switched off or destroyed, and lapses with its scene.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace sr {

float game_time();   // seconds of game time since the run began
float real_time();   // seconds of real time since the run began
float delta_time();  // game seconds of the current frame (0 while the time scale is 0)
float time_scale();
void set_time_scale(float scale);

std::int64_t seconds_to_ns(float seconds);  // rounded to whole microseconds

enum class WaitKind { None, Frame, GameTime, RealTime, AsyncLoad };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    std::int64_t until_ns = 0;    // GameTime / RealTime: the moment the wait ends
    std::uint32_t operation = 0;  // AsyncLoad: the load operation's id
    std::int64_t frame = 0;       // Frame: the frame in which the wait began
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // The engine takes the coroutine over when the routine is started.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_{};
};

namespace detail {
std::int64_t game_time_ns();
std::int64_t real_time_ns();
std::int64_t frame_number();

struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::RoutineAwaiter next_frame() {
    return {RoutineWait{.kind = WaitKind::Frame, .frame = detail::frame_number()}};
}
inline detail::RoutineAwaiter wait_seconds(float seconds) {
    return {RoutineWait{.kind = WaitKind::GameTime, .until_ns = detail::game_time_ns() + seconds_to_ns(seconds)}};
}
inline detail::RoutineAwaiter wait_real_seconds(float seconds) {
    return {RoutineWait{.kind = WaitKind::RealTime, .until_ns = detail::real_time_ns() + seconds_to_ns(seconds)}};
}

}  // namespace sr
