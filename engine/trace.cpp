#include "engine/trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "engine/clock.h"
#include "engine/errors.h"

namespace sr {

const std::vector<std::string_view>& trace_event_names() {
    static const std::vector<std::string_view> names = {"active",
                                                        "destroyed",
                                                        "clip",
                                                        "param",
                                                        "anim_speed",
                                                        "animator_enabled",
                                                        "one_shot",
                                                        "source_enabled",
                                                        "fill",
                                                        "color",
                                                        "text",
                                                        "store",
                                                        "load",
                                                        "scene",
                                                        "timescale",
                                                        "kinematic",
                                                        "host_call",
                                                        "host_message",
                                                        "log",
                                                        "error",
                                                        "camera_target",
                                                        "minimap_target",
                                                        "controls",
                                                        "sky",
                                                        "ambient",
                                                        "mesh",
                                                        "rotation",
                                                        "position",
                                                        "behaviour_enabled",
                                                        "quit",
                                                        "open_url",
                                                        "sleep_timeout"};
    return names;
}

bool is_trace_event(std::string_view name) {
    const auto& names = trace_event_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

namespace {
// Length of the well-formed UTF-8 sequence at the start of text, or 0 when it is not one.
std::size_t utf8_length(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(0);
    std::size_t n = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || text.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (c == 0xE0 && byte(1) < 0xA0) return 0;
    if (c == 0xED && byte(1) > 0x9F) return 0;
    if (c == 0xF0 && byte(1) < 0x90) return 0;
    if (c == 0xF4 && byte(1) > 0x8F) return 0;
    return n;
}
}  // namespace

void Trace::append_json_string(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // Texts from outside (host messages, scripts) may be broken UTF-8; the line stays valid JSON.
            std::size_t n = utf8_length(text.substr(i));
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

Trace::Event::Event(Trace* trace, std::string_view name) : trace_(trace) {
    if (!trace_) return;
    name_ = name;
    line_.reserve(96);
    line_ += "{\"frame\":";
    std::int64_t frame = 0, game = 0, real = 0;
    if (trace_->clock_) {
        frame = trace_->clock_->frame;
        game = trace_->clock_->game_ns;
        real = trace_->clock_->real_ns;
    }
    line_ += std::to_string(frame);
    line_ += ",\"time\":";
    append_double(line_, seconds_ms(game));
    line_ += ",\"real\":";
    append_double(line_, seconds_ms(real));
    line_ += ",\"event\":";
    append_json_string(line_, name);
}

Trace::Event::~Event() {
    if (!trace_) return;
    line_ += '}';
    trace_->write(name_, line_);
}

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

void Trace::set_filter(std::vector<std::string> events) { filter_ = std::move(events); }

bool Trace::passes(std::string_view name) const {
    return filter_.empty() || std::find(filter_.begin(), filter_.end(), name) != filter_.end();
}

bool Trace::listening(std::string_view name) const { return !muted_ && (out_ || recording_) && passes(name); }

Trace::Event Trace::event(std::string_view name) {
    if (muted_) return Event(nullptr, name);
    auto it = counts_.find(name);
    if (it == counts_.end()) {
        // Checked once per name: an event missing from the list could never be kept by --events.
        if (!is_trace_event(name)) throw EngineError("trace: \"" + std::string(name) + "\" is not a known event");
        counts_.emplace(std::string(name), 1);
    } else
        ++it->second;
    return Event(listening(name) ? this : nullptr, name);
}

void Trace::write(const std::string& name, const std::string& line) {
    if (out_ && !write_failed_) {
        *out_ << line << '\n';
        out_->flush();
        if (!*out_) write_failed_ = true;
    }
    if (recording_) {
        lines_.push_back(line);
        line_names_.push_back(name);
    }
}

std::int64_t Trace::count(std::string_view name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> Trace::lines(std::string_view name) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (line_names_[i] == name) out.push_back(lines_[i]);
    return out;
}

void Trace::clear_recording() {
    lines_.clear();
    line_names_.clear();
}

}  // namespace sr
