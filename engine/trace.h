#pragma once
// The trace: every observable effect of the game as one JSON object per line,
//   {"frame":412,"time":6.85,"real":6.87,"event":"active","path":"Canvas/Pause","value":true}
// "time" and "real" are game and real time in seconds, rounded to milliseconds.
//
// Writing is skipped entirely when nothing listens (no output stream and no recording): an
// event then costs one counter increment. Floats are written shortest-round-trip, so the
// same run gives byte-identical traces on every machine.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

struct Clock;

// Every event the engine writes. An emitter names one of these, so every event it can write
// is in trace_event_names(), the one list `--events` is checked against.
enum class TraceEvent : std::uint8_t {
    Active,
    Destroyed,
    Clip,
    Param,
    AnimSpeed,
    AnimatorEnabled,
    OneShot,
    SourceEnabled,
    Fill,
    Color,
    Text,
    Store,
    Load,
    Scene,
    TimeScale,
    Kinematic,
    HostCall,
    HostMessage,
    Log,
    Error,
    CameraTarget,
    MinimapTarget,
    Controls,
    Sky,
    Ambient,
    Mesh,
    Rotation,
    Position,
    BehaviourEnabled,
    Quit,
    OpenUrl,
    SleepTimeout,
};
inline constexpr std::size_t trace_event_count = static_cast<std::size_t>(TraceEvent::SleepTimeout) + 1;

// The name written in the line's "event" field.
std::string_view trace_event_name(TraceEvent event);
// Every event's name, in the order of TraceEvent.
const std::vector<std::string_view>& trace_event_names();
// The event of that name, if there is one.
std::optional<TraceEvent> trace_event_named(std::string_view name);
bool is_trace_event(std::string_view name);

class Trace {
public:
    // One event under construction; it is written when the builder goes out of scope.
    //   trace.event(TraceEvent::Fill).str("path", p).number("value", v);
    class Event {
    public:
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;
        ~Event();
        Event& str(std::string_view key, std::string_view value);
        Event& boolean(std::string_view key, bool value);
        Event& integer(std::string_view key, std::int64_t value);
        Event& number(std::string_view key, float value);
        Event& numbers(std::string_view key, const std::vector<float>& values);
        Event& strings(std::string_view key, const std::vector<std::string>& values);
        // Whether the event will be written: callers skip building costly fields when not.
        explicit operator bool() const { return trace_ != nullptr; }

    private:
        friend class Trace;
        Event(Trace* trace, TraceEvent event);  // trace null: a discarded event
        void key(std::string_view key);
        Trace* trace_;
        std::string line_;
        TraceEvent event_;
    };

    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Where lines go (nullptr: nowhere) and which events to keep (empty: every event; a name
    // that is no event keeps nothing).
    void set_output(std::ostream* out) { out_ = out; }
    void set_filter(const std::vector<std::string>& events);
    // Keep every written line in memory as well (tests read them back).
    void set_recording(bool on) { recording_ = on; }
    void set_clock(const Clock* clock) { clock_ = clock; }
    // Events raised while muted are not written or counted (a scene being built is not
    // something the logic did).
    void set_muted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    Event event(TraceEvent event);
    // Whether this event would be written anywhere.
    bool listening(TraceEvent event) const;

    // Whether a line could not be written to the output (a full disk, a closed pipe): the run
    // must then end in an error, since its trace is incomplete.
    bool write_failed() const { return write_failed_; }

    // Queries by the event's name, as the tests read the trace; a name that is no event is an
    // engine error rather than a silent nothing.
    // How many events of this name were raised (whatever the output and filter).
    std::int64_t count(std::string_view name) const;
    // Recorded lines, all or of one event.
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> lines(std::string_view name) const;
    void clear_recording();

    // JSON helpers shared with other writers of our JSON lines.
    static void append_json_string(std::string& out, std::string_view text);
    static void append_float(std::string& out, float value);
    static void append_double(std::string& out, double value);

private:
    void write(TraceEvent event, const std::string& line);
    bool passes(TraceEvent event) const;

    std::ostream* out_ = nullptr;
    const Clock* clock_ = nullptr;
    bool filtered_ = false;
    std::array<bool, trace_event_count> kept_{};  // when filtered: the events kept
    bool recording_ = false;
    bool muted_ = false;
    bool write_failed_ = false;
    std::vector<std::string> lines_;
    std::vector<TraceEvent> line_events_;  // the event of each recorded line
    std::array<std::int64_t, trace_event_count> counts_{};
};

}  // namespace sr
