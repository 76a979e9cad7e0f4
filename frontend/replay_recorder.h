#pragma once
// Writes a play session's inputs as a scenario script: the store values it started from, the
// scene it opened, then `frames N` between the key, tilt, wheel, click and message commands,
// so that `schoolrun script FILE` replays the session headless to the same state. A player can
// attach the file to a bug report.
//
// The game stands still while an advert shows, so the frames behind one are not counted. The
// replay's host answers no video by itself (`ads none`); a video the player watched to its end
// is written as the host's answer, at the moment it came.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sr {

class Engine;

class ReplayRecorder {
public:
    explicit ReplayRecorder(std::filesystem::path file);

    // The store as it is now and the scene the session opens.
    void start(Engine& engine, const std::string& scene);
    // A tap on the button at this path, just before its handlers run.
    void click(const std::string& path);
    // Called before every frame: writes what changed in the input since the last frame and
    // counts the frame. Rounds the tilt and the wheel to hundredths first (in the engine's
    // input too), so that the script feeds the very same numbers.
    void before_frame(Engine& engine);
    // A rewarded video of this reward kind was watched to its end: the host's answer is sent.
    void video_watched(const std::string& kind);
    // Writes the script; an error naming the file when it cannot.
    void finish();

private:
    void flush_frames();

    std::filesystem::path file_;
    std::vector<std::string> lines_;
    std::int64_t pending_frames_ = 0;
    std::vector<std::string> held_;  // key names held at the last frame
    float tilt_ = 0.0f, wheel_ = 0.0f;
};

}  // namespace sr
