#pragma once
// The autoplay's hold on a running engine: find objects by path, tap buttons, and run frames
// until something holds, failing with a clear reason when it does not come in time.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/scene.h"

namespace sr {
class Engine;
}

namespace sr::autoplay {

// A step of the autoplay that could not be done (a button missing, a wait that ran out).
class AutoplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Session {
public:
    explicit Session(Engine& engine) : engine_(engine) {}

    Engine& engine() { return engine_; }
    std::string scene() const;
    // Null when absent or destroyed.
    Ref<GameObject> find(const std::string& path) const;
    bool active(const std::string& path) const;
    // Taps the button at path; an AutoplayError when it is missing or switched off.
    void click(const std::string& path);
    // Runs frames until the condition holds (checked before each frame), at most max_seconds
    // of real time; an AutoplayError naming `what` otherwise.
    void wait_for(const std::function<bool()>& condition, float max_seconds, const std::string& what);
    void wait_for_scene(const std::string& name, float max_seconds);
    void frames(int count);

private:
    Engine& engine_;
};

}  // namespace sr::autoplay
