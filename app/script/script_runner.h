#pragma once
// Runs a scenario script on an engine: acts as a player would, reads state, waits for
// conditions with a bound. Exit codes: 0 every expectation held, 1 one did not (or the run
// itself failed: the line, the condition and what was seen), 2 the script names a scene
// that does not exist (nothing is run).
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/script/script.h"
#include "engine/output_file.h"

namespace sr {

class Behaviour;
class Engine;
class ContentLibrary;
class GameObject;

// The object's behaviour of that registered class, or nullptr.
Behaviour* behaviour_named(const GameObject& object, const std::string& class_name);

// Draws the current frame to a PNG; throws std::exception with the reason on failure. The
// window installs one; without it `screenshot` says it is not available in this build.
using ScreenshotHook = std::function<void(Engine&, const std::string& file)>;
void set_screenshot_hook(ScreenshotHook hook);
// The installed hook; empty in a build without the window.
const ScreenshotHook& screenshot_hook();

class ScriptRunner {
public:
    // out receives dump lines; err the reasons of a failure. content (optional) is checked
    // for every scene the script opens before anything runs.
    ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err, ContentLibrary* content = nullptr);

    int run(const Script& script);

    // Where `screenshot FILE` writes: FILE is taken under folder (the current folder unless
    // set) and may name none of the guarded files.
    void set_outputs(std::filesystem::path folder, GuardedFiles guarded);

    // Whether a condition holds now, and what was seen.
    Observation observe(const Condition& condition) const;
    // The object's state as one JSON line (without a newline).
    std::string dump(const std::string& path) const;

private:
    friend class ScriptStep;

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    ContentLibrary* content_;
    std::filesystem::path output_dir_ = ".";
    GuardedFiles guarded_;
};

// One command being run: what its row of the command table may use.
class ScriptStep {
public:
    ScriptStep(ScriptRunner& runner, const Script& script, const Command& command)
        : runner_(runner), script_(script), command_(command) {}

    Engine& engine() const { return runner_.engine_; }
    const ScriptRunner& runner() const { return runner_; }
    // Where dump lines go.
    std::ostream& out() const { return runner_.out_; }
    // Where screenshot files go, and the files they must never name.
    const std::filesystem::path& output_dir() const { return runner_.output_dir_; }
    const GuardedFiles& guarded() const { return runner_.guarded_; }

    // The command failed: "FILE:LINE: SOURCE: why" on the error stream. Returns false.
    bool fail(const std::string& why) const;
    // A remark that does not stop the run: "FILE:LINE: text" on the error stream.
    void remark(const std::string& text) const;

private:
    ScriptRunner& runner_;
    const Script& script_;
    const Command& command_;
};

}  // namespace sr
