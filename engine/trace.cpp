/*
 * Builds trace lines and decides which are written. Trace::event counts the event, then returns a
 * builder that is live only if the event would reach an output or the recording. The builder
 * starts the line with the clock's frame and times, its field methods append to that text, and its
 * destructor closes the object and passes it to Trace::write. One table, held in enum order by
 * compile-time checks, gives names for events and events for names. Counts ignore the filter, so a
 * filtered event is still counted though its line is never built.
 */
#include "engine/trace.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "engine/clock.h"
#include "engine/errors.h"

namespace sr {

namespace {

// Pairs an enumerator with its text. Keeping the enumerator beside the name lets the compiler
// check the table's order, which a bare list of strings would not allow.
struct NamedEvent {
    TraceEvent event;
    std::string_view name;
};

// Each event beside its name, in the order of TraceEvent.
constexpr NamedEvent named_events[] = {
    {TraceEvent::Active, "active"},
    {TraceEvent::Destroyed, "destroyed"},
    {TraceEvent::Clip, "clip"},
    {TraceEvent::Param, "param"},
    {TraceEvent::AnimSpeed, "anim_speed"},
    {TraceEvent::AnimatorEnabled, "animator_enabled"},
    {TraceEvent::OneShot, "one_shot"},
    {TraceEvent::SourceEnabled, "source_enabled"},
    {TraceEvent::Fill, "fill"},
    {TraceEvent::Color, "color"},
    {TraceEvent::Text, "text"},
    {TraceEvent::Store, "store"},
    {TraceEvent::Load, "load"},
    {TraceEvent::Scene, "scene"},
    {TraceEvent::TimeScale, "timescale"},
    {TraceEvent::Kinematic, "kinematic"},
    {TraceEvent::HostCall, "host_call"},
    {TraceEvent::HostMessage, "host_message"},
    {TraceEvent::Log, "log"},
    {TraceEvent::Error, "error"},
    {TraceEvent::CameraTarget, "camera_target"},
    {TraceEvent::MinimapTarget, "minimap_target"},
    {TraceEvent::Controls, "controls"},
    {TraceEvent::Sky, "sky"},
    {TraceEvent::Ambient, "ambient"},
    {TraceEvent::Mesh, "mesh"},
    {TraceEvent::Rotation, "rotation"},
    {TraceEvent::Position, "position"},
    {TraceEvent::BehaviourEnabled, "behaviour_enabled"},
    {TraceEvent::Quit, "quit"},
    {TraceEvent::OpenUrl, "open_url"},
    {TraceEvent::SleepTimeout, "sleep_timeout"},
};

// Compares each entry's enum value with its index, then the number of entries with
// trace_event_count, so a missing last entry fails too: 31 entries against a count of 32. That
// count comes from SleepTimeout, so a new event goes before it, or the constant has to change as
// well.
constexpr bool in_enum_order() {
    std::size_t i = 0;
    for (const NamedEvent& e : named_events)
        if (static_cast<std::size_t>(e.event) != i++) return false;
    return i == trace_event_count;
}
static_assert(in_enum_order(), "named_events lists every TraceEvent once, in its order");

// A shared name would compile otherwise, and trace_event_named would then return the earlier event
// for both.
constexpr bool names_differ() {
    for (const NamedEvent& a : named_events)
        for (const NamedEvent& b : named_events)
            if (a.event != b.event && a.name == b.name) return false;
    return true;
}
static_assert(names_differ(), "no two events share a name");

}  // namespace

// Indexes the table directly by enum value, which in_enum_order makes valid.
std::string_view trace_event_name(TraceEvent event) { return named_events[static_cast<std::size_t>(event)].name; }

// Built on the first call and kept for the rest of the run, so callers may hold on to the
// reference. The views point at string literals.
const std::vector<std::string_view>& trace_event_names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const NamedEvent& e : named_events) out.push_back(e.name);
        return out;
    }();
    return names;
}

// A linear search with an exact, case-sensitive match.
std::optional<TraceEvent> trace_event_named(std::string_view name) {
    for (const NamedEvent& e : named_events)
        if (e.name == name) return e.event;
    return std::nullopt;
}

bool is_trace_event(std::string_view name) { return trace_event_named(name).has_value(); }

namespace {
// Length of the well-formed UTF-8 sequence at the start of text, or 0 when it is not one.
std::size_t utf8_length(std::string_view text) {
    // Plain char may be signed, in which case bytes from 0x80 up would compare as negative. The
    // text must not be empty, since byte 0 is read at once.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(0);
    // The lead byte gives the length. 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could
    // only start overlong forms, and 0xF5 upwards would pass U+10FFFF, so these give 0. ASCII
    // gives 0 too; the caller handles it beforehand.
    std::size_t n = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || text.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (c == 0xE0 && byte(1) < 0xA0) return 0;
    // 0xED followed by 0xA0 or more would encode the surrogates U+D800 to U+DFFF.
    if (c == 0xED && byte(1) > 0x9F) return 0;
    if (c == 0xF0 && byte(1) < 0x90) return 0;
    if (c == 0xF4 && byte(1) > 0x8F) return 0;
    return n;
}
}  // namespace

// Appends text as a quoted JSON string. Well-formed UTF-8 is copied unescaped; quotes, backslashes
// and control characters are escaped.
void Trace::append_json_string(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // Texts from outside (host messages, scripts) may be broken UTF-8; the line stays valid JSON.
            std::size_t n = utf8_length(text.substr(i));
            // Only one byte is skipped, so reading resumes at the next possible lead byte. A text
            // ending in the cut-off sequence E2 82 gives two replacement characters.
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void Trace::append_float(std::string& out, float value) {
    if (!std::isfinite(value)) {  // JSON has no infinities; say so plainly
        out += "null";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so r.ptr marks the end of the digits.
    out.append(buf, r.ptr);
}

void Trace::append_double(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

namespace {
// Milliseconds, so "time":6.85 reads as a person would write it.
double seconds_ms(std::int64_t ns) { return static_cast<double>((ns + 500'000) / 1'000'000) / 1000.0; }
}  // namespace

// With a null trace the line stays empty and every field method returns at once. Otherwise the
// frame and times are those of construction, not of the later write.
Trace::Event::Event(Trace* trace, TraceEvent event) : trace_(trace), event_(event) {
    if (!trace_) return;
    line_.reserve(96);
    line_ += "{\"frame\":";
    std::int64_t frame = 0, game = 0, real = 0;
    // Without a clock, frame and both times are written as 0.
    if (trace_->clock_) {
        frame = trace_->clock_->frame;
        game = trace_->clock_->game_ns;
        real = trace_->clock_->real_ns;
    }
    line_ += std::to_string(frame);
    line_ += ",\"time\":";
    // Rounds to whole milliseconds before dividing: 6,849,600,000 ns becomes 6850 ms, then 6.85.
    append_double(line_, seconds_ms(game));
    line_ += ",\"real\":";
    append_double(line_, seconds_ms(real));
    line_ += ",\"event\":";
    append_json_string(line_, trace_event_name(event));
}

// In a chained call the builder is a temporary, so the line is written at the end of that
// statement. A named builder writes at the end of its scope, after events raised in between.
Trace::Event::~Event() {
    if (!trace_) return;
    line_ += '}';
    trace_->write(event_, line_);
}

// The comma needs no condition, because the constructor has already written four fields. Repeated
// keys are not detected.
void Trace::Event::key(std::string_view k) {
    line_ += ',';
    append_json_string(line_, k);
    line_ += ':';
}

Trace::Event& Trace::Event::str(std::string_view k, std::string_view value) {
    if (!trace_) return *this;
    key(k);
    append_json_string(line_, value);
    return *this;
}

Trace::Event& Trace::Event::boolean(std::string_view k, bool value) {
    if (!trace_) return *this;
    key(k);
    line_ += value ? "true" : "false";
    return *this;
}

Trace::Event& Trace::Event::integer(std::string_view k, std::int64_t value) {
    if (!trace_) return *this;
    key(k);
    line_ += std::to_string(value);
    return *this;
}

// A value that is not finite becomes null, here and inside the array of numbers.
Trace::Event& Trace::Event::number(std::string_view k, float value) {
    if (!trace_) return *this;
    key(k);
    append_float(line_, value);
    return *this;
}

Trace::Event& Trace::Event::numbers(std::string_view k, const std::vector<float>& values) {
    if (!trace_) return *this;
    key(k);
    line_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) line_ += ',';
        append_float(line_, values[i]);
    }
    line_ += ']';
    return *this;
}

Trace::Event& Trace::Event::strings(std::string_view k, const std::vector<std::string>& values) {
    if (!trace_) return *this;
    key(k);
    line_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) line_ += ',';
        append_json_string(line_, values[i]);
    }
    line_ += ']';
    return *this;
}

// Replaces the former filter. filtered_ follows the list itself rather than the names recognised,
// so a list of unknown names keeps no event instead of all.
void Trace::set_filter(const std::vector<std::string>& events) {
    filtered_ = !events.empty();
    kept_.fill(false);
    for (const auto& name : events)
        if (auto event = trace_event_named(name)) kept_[static_cast<std::size_t>(*event)] = true;
}

bool Trace::passes(TraceEvent event) const { return !filtered_ || kept_[static_cast<std::size_t>(event)]; }

bool Trace::listening(TraceEvent event) const { return !muted_ && (out_ || recording_) && passes(event); }

// Muting is tested before the count, the filter after it. Event cannot be copied, so both returns
// construct it directly in the caller's place.
Trace::Event Trace::event(TraceEvent event) {
    if (muted_) return Event(nullptr, event);
    ++counts_[static_cast<std::size_t>(event)];
    return Event(listening(event) ? this : nullptr, event);
}

void Trace::write(TraceEvent event, const std::string& line) {
    // After a failed write the output gets no more lines, while the recording goes on.
    if (out_ && !write_failed_) {
        *out_ << line << '\n';
        // Flushing each line brings a write error into the stream's state now, so the check below
        // sees it at this line.
        out_->flush();
        if (!*out_) write_failed_ = true;
    }
    if (recording_) {
        // Both vectors grow together; lines(name) relies on equal indices.
        lines_.push_back(line);
        line_events_.push_back(event);
    }
}

namespace {
// Turns a query's name into its event, so that a misspelt name in a test throws instead of reading
// as zero events.
TraceEvent queried(std::string_view name) {
    auto event = trace_event_named(name);
    if (!event) throw EngineError("trace: \"" + std::string(name) + "\" is not a known event");
    return *event;
}
}  // namespace

std::int64_t Trace::count(std::string_view name) const { return counts_[static_cast<std::size_t>(queried(name))]; }

// Returns copies in the order written. Events left out by the filter, or raised while not
// recording, are absent even though count includes them.
std::vector<std::string> Trace::lines(std::string_view name) const {
    TraceEvent event = queried(name);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (line_events_[i] == event) out.push_back(lines_[i]);
    return out;
}

// The counts are kept; only the recorded lines go.
void Trace::clear_recording() {
    lines_.clear();
    line_events_.clear();
}

}  // namespace sr
