#pragma once
// The trace: every observable effect of the game as one JSON object per line,
//   {"frame":412,"time":6.85,"real":6.87,"event":"active","path":"Canvas/Pause","value":true}
// "time" and "real" are game and real time in seconds, rounded to milliseconds.
//
// Writing is skipped entirely when nothing listens (no output stream and no recording): an
// event then costs one counter increment. Floats are written shortest-round-trip, so the
// same run gives byte-identical traces on every machine.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sr {

struct Clock;

// Every event the engine writes, by name: `--events` is checked against this one list, and an
// event of any other name is an engine error.
const std::vector<std::string_view>& trace_event_names();
bool is_trace_event(std::string_view name);

class Trace {
public:
    // One event under construction; it is written when the builder goes out of scope.
    //   trace.event("fill").str("path", p).number("value", v);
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
        Event(Trace* trace, std::string_view name);  // trace null: a discarded event
        void key(std::string_view key);
        Trace* trace_;
        std::string line_;
        std::string name_;
    };

    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Where lines go (nullptr: nowhere) and which events to keep (empty: every event).
    void set_output(std::ostream* out) { out_ = out; }
    void set_filter(std::vector<std::string> events);
    // Keep every written line in memory as well (tests read them back).
    void set_recording(bool on) { recording_ = on; }
    void set_clock(const Clock* clock) { clock_ = clock; }
    // Events raised while muted are not written or counted (a scene being built is not
    // something the logic did).
    void set_muted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    Event event(std::string_view name);
    // Whether an event of this name would be written anywhere.
    bool listening(std::string_view name) const;

    // Whether a line could not be written to the output (a full disk, a closed pipe): the run
    // must then end in an error, since its trace is incomplete.
    bool write_failed() const { return write_failed_; }

    // How many events of this name were raised (whatever the output and filter).
    std::int64_t count(std::string_view name) const;
    // Recorded lines, all or of one event name.
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> lines(std::string_view name) const;
    void clear_recording();

    // JSON helpers shared with other writers of our JSON lines.
    static void append_json_string(std::string& out, std::string_view text);
    static void append_float(std::string& out, float value);
    static void append_double(std::string& out, double value);

private:
    void write(const std::string& name, const std::string& line);
    bool passes(std::string_view name) const;

    std::ostream* out_ = nullptr;
    const Clock* clock_ = nullptr;
    std::vector<std::string> filter_;
    bool recording_ = false;
    bool muted_ = false;
    bool write_failed_ = false;
    std::vector<std::string> lines_;
    std::vector<std::string> line_names_;  // the event name of each recorded line
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::int64_t, Hash, std::equal_to<>> counts_;
};

}  // namespace sr
