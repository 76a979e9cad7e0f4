#pragma once
// Reads a recorded trace back as parsed events, for tests that check which steps a handler
// took and in what order, not merely that some line holds some text.
//
//   const std::size_t from = mark(engine.trace());
//   manager.Restart();
//   EXPECT_THAT(steps(engine.trace(), from, {"active", "load"}),
//               ElementsAre("active Canvas/UI_Hide false", "load Zorv City plain"));
//
// A step is the event's name followed by its fields after the clock, in the order written:
// "active Canvas/Pause true", "one_shot BusLevel pause", "timescale 0", "store LevelNo 3".
//
// Counting matches the parsed event name and field values exactly, never pieces of a line:
//   EXPECT_EQ(count(engine.trace(), "fill", {{"path", "Canvas/Bar"}, {"value", 1}}), 1);
// The same queries read a trace written to a file or standard output, through `parse`.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/trace.h"

namespace sr::tests::trace_query {

using Event = nlohmann::ordered_json;

// Where the recording stands now; what a handler does comes after the mark.
inline std::size_t mark(const Trace& trace) { return trace.lines().size(); }

// A field an event must carry with exactly this value: {"path", "Canvas/Bar"}, {"value", 1}.
struct Field {
    std::string_view key;
    Event value;
};
using Fields = std::initializer_list<Field>;

inline bool has(const Event& event, Fields fields) {
    for (const Field& field : fields) {
        auto it = event.find(std::string(field.key));
        if (it == event.end() || *it != field.value) return false;
    }
    return true;
}

// Whether the event has one of the names (any name when none given); a line that is no event,
// such as a script's dump of an object, has none.
inline bool named(const Event& event, std::initializer_list<std::string_view> names) {
    if (names.size() == 0) return true;
    auto it = event.find("event");
    if (it == event.end() || !it->is_string()) return false;
    const std::string& name = it->get_ref<const std::string&>();
    for (std::string_view n : names)
        if (name == n) return true;
    return false;
}

// The recorded events from line `from` on, of the given names (every event when none given).
inline std::vector<Event> events(const Trace& trace, std::size_t from = 0,
                                 std::initializer_list<std::string_view> names = {}) {
    std::vector<Event> out;
    const auto& lines = trace.lines();
    for (std::size_t i = from; i < lines.size(); ++i) {
        Event event = Event::parse(lines[i]);
        if (named(event, names)) out.push_back(std::move(event));
    }
    return out;
}

// The events of a trace as written, one JSON object per line (a file, a program's output).
inline std::vector<Event> parse(std::string_view text) {
    std::vector<Event> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.push_back(Event::parse(text.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

// How many of these events have the name and every given field.
inline int count(const std::vector<Event>& events, std::string_view name, Fields fields = {}) {
    int n = 0;
    for (const Event& event : events)
        if (named(event, {name}) && has(event, fields)) ++n;
    return n;
}

// How many recorded events from line `from` on have the name and every given field.
inline int count(const Trace& trace, std::string_view name, Fields fields = {}, std::size_t from = 0) {
    return count(events(trace, from, {name}), name, fields);
}

// The recorded line number of the first event with the name and fields, or -1 when none.
inline int first(const Trace& trace, std::string_view name, Fields fields = {}) {
    const auto& lines = trace.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Event event = Event::parse(lines[i]);
        if (named(event, {name}) && has(event, fields)) return static_cast<int>(i);
    }
    return -1;
}

// The last recorded event of the name, or null when there is none.
inline Event last(const Trace& trace, std::string_view name) {
    std::vector<Event> found = events(trace, 0, {name});
    return found.empty() ? Event() : std::move(found.back());
}

// The given field of every recorded event of the name, in order ("text" of each "error").
inline std::vector<std::string> texts(const Trace& trace, std::string_view name, std::string_view key = "text") {
    std::vector<std::string> out;
    for (const Event& event : events(trace, 0, {name})) out.push_back(event.at(key).get<std::string>());
    return out;
}

inline std::string step(const Event& event) {
    std::string out = event.at("event").get<std::string>();
    for (const auto& [key, value] : event.items()) {
        if (key == "frame" || key == "time" || key == "real" || key == "event") continue;
        out += ' ';
        out += value.is_string() ? value.get<std::string>() : value.dump();
    }
    return out;
}

// The events from line `from` on as steps, of the given names (every event when none given).
inline std::vector<std::string> steps(const Trace& trace, std::size_t from = 0,
                                      std::initializer_list<std::string_view> names = {}) {
    std::vector<std::string> out;
    for (const Event& event : events(trace, from, names)) out.push_back(step(event));
    return out;
}

// Whether `wanted` come in `seen` in this order, other steps allowed in between; on failure
// the message lists what was seen.
inline ::testing::AssertionResult in_order(const std::vector<std::string>& seen,
                                           const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const std::string& s : seen)
        if (next < wanted.size() && s == wanted[next]) ++next;
    if (next == wanted.size()) return ::testing::AssertionSuccess();
    std::ostringstream message;
    message << "\"" << wanted[next] << "\" does not come in order; the steps were:";
    for (const std::string& s : seen) message << "\n  " << s;
    return ::testing::AssertionFailure() << message.str();
}

}  // namespace sr::tests::trace_query
