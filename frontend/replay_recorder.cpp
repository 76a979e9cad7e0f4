/*
 * Builds the script as lines in memory and writes them to disk only in finish. start comes first,
 * so that the store values and the opened scene head the script. After that, frames are merely
 * counted, and the count is flushed as one line before anything else is added, which keeps every
 * input at its right place between frames.
 */
#include "frontend/replay_recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/output_file.h"
#include "engine/store/progress_store.h"
#include "frontend/window_error.h"

namespace sr {

namespace {

// The script's key names, and the on-screen controls that do the same for driving.
struct KeySource {
    const char* key;
    const char* button;  // nullptr: keyboard only
};
constexpr KeySource recorded_keys[] = {
    {"left", "left"},  {"right", "right"},  {"up", "accelerate"},
    {"down", "brake"}, {"escape", nullptr}, {"space", nullptr},
};

// An empty word becomes a pair of quotes, so it still stands as a word on its line; a # is quoted
// because it would otherwise read as a comment.
std::string quoted(const std::string& word) {
    if (word.find_first_of(" \t#\"") == std::string::npos && !word.empty()) return word;
    return "\"" + word + "\"";
}

// to_chars gives the shortest text that reads back as the same float, whatever the locale.
std::string number(float v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

float hundredths(float v) { return std::round(v * 100.0f) / 100.0f; }

}  // namespace

ReplayRecorder::ReplayRecorder(std::filesystem::path file) : file_(std::move(file)) {}

void ReplayRecorder::start(Engine& engine, const std::string& scene) {
    lines_.push_back("# School Run session, recorded by `schoolrun play --record`; replay: schoolrun script FILE");
    for (const auto& [key, value] : engine.store().entries())
        lines_.push_back("store " + quoted(key) + " " + std::to_string(value));
    lines_.push_back("ads none");
    lines_.push_back("open " + quoted(scene));
}

void ReplayRecorder::flush_frames() {
    if (pending_frames_ == 0) return;
    lines_.push_back("frames " + std::to_string(pending_frames_));
    pending_frames_ = 0;
}

void ReplayRecorder::click(const std::string& path) {
    flush_frames();
    lines_.push_back("click " + quoted(path));
}

void ReplayRecorder::before_frame(Engine& engine) {
    Input& input = engine.input();
    std::vector<std::string> held;
    // A key and its on-screen button are recorded alike, as the key: holding both, or passing from
    // one to the other, makes no new line.
    for (const auto& k : recorded_keys)
        if (input.key_held(k.key) || (k.button && input.button_pressed(k.button))) held.emplace_back(k.key);
    // Rounded in the engine's input before the comparisons below, so 0.126 is both played and
    // written as 0.13.
    input.set_tilt(hundredths(input.tilt()));
    input.set_wheel(hundredths(input.wheel()));
    std::vector<std::string> changes;
    for (const auto& k : held)
        if (std::find(held_.begin(), held_.end(), k) == held_.end()) changes.push_back("key " + k + " down");
    for (const auto& k : held_)
        if (std::find(held.begin(), held.end(), k) == held.end()) changes.push_back("key " + k + " up");
    if (input.tilt() != tilt_) changes.push_back("tilt " + number(input.tilt()));
    if (input.wheel() != wheel_) changes.push_back("wheel " + number(input.wheel()));
    if (!changes.empty()) {
        // The pending count covers frames before this change. After 30 idle frames, pressing left
        // writes "frames 30", then "key left down", and the current frame starts the next count at
        // 1.
        flush_frames();
        lines_.insert(lines_.end(), changes.begin(), changes.end());
    }
    held_ = std::move(held);
    tilt_ = input.tilt();
    wheel_ = input.wheel();
    ++pending_frames_;
}

void ReplayRecorder::video_watched(const std::string& kind) {
    flush_frames();
    lines_.push_back("message AndroidObj AdSuccessCallBack " + quoted(kind));
}

void ReplayRecorder::finish() {
    // Without this the frames since the last change would be lost from the end.
    flush_frames();
    std::string text;
    for (const auto& line : lines_) text += line + "\n";
    try {
        OutputFile::write(file_, text);
    } catch (const OutputError& e) {
        throw WindowError(std::string("the recording ") + e.what());
    }
}

}  // namespace sr
