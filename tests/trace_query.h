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
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/trace.h"

namespace sr::trace_query {

using Event = nlohmann::ordered_json;

// Where the recording stands now; what a handler does comes after the mark.
inline std::size_t mark(const Trace& trace) { return trace.lines().size(); }

inline bool named(const Event& event, std::initializer_list<std::string_view> names) {
    if (names.size() == 0) return true;
    const std::string& name = event.at("event").get_ref<const std::string&>();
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

}  // namespace sr::trace_query
