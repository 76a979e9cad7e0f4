// libFuzzer target: a scenario script read and then run on the game, headless, as `schoolrun
// script` runs it (a fresh in-memory store, the game's content). Counts and waits are held to
// a few seconds of game so that each input stays quick; everything else runs as written.
// The run ends in one of the runner's answers (0, 1, 2) with its reason; nothing may crash,
// hang or trip a sanitizer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/register_game.h"
#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "engine/trace.h"

namespace {

const std::filesystem::path content_dir = std::filesystem::path(SCHOOLRUN_SOURCE_DIR) / "content";

// At most this many frames, and seconds of waiting, per command.
constexpr long long max_frames = 120;
constexpr double max_wait = 2.0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (sr::register_game_behaviours(sr::BehaviourRegistry::instance()), true);
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    sr::Script script;
    try {
        script = sr::parse_script(text, "fuzz.script");
    } catch (const sr::ScriptError& e) {
        if (std::string(e.what()).rfind("fuzz.script:", 0) != 0) __builtin_trap();
        return 0;
    }
    for (sr::Command& c : script.commands) {
        if (auto* frames = std::get_if<sr::FramesArgs>(&c.args)) frames->count = std::min(frames->count, max_frames);
        if (auto* seconds = std::get_if<sr::SecondsArgs>(&c.args))
            seconds->seconds = std::min(seconds->seconds, max_wait);
        if (auto* until = std::get_if<sr::UntilArgs>(&c.args))
            until->max_seconds = std::min(until->max_seconds, max_wait);
    }
    std::ostringstream trace, out, err;
    sr::EngineOptions options;
    options.trace = &trace;
    sr::Engine engine(options);
    std::vector<sr::SceneFault> faults;
    auto library = sr::load_content(engine, content_dir, faults);
    if (!faults.empty()) __builtin_trap();
    sr::ScriptRunner runner(engine, out, err, library.get());
    int code = runner.run(script);
    if (code < 0 || code > 2) __builtin_trap();
    if (code != 0 && err.str().rfind("fuzz.script:", 0) != 0) __builtin_trap();  // a failure says where
    if (engine.trace().write_failed()) __builtin_trap();
    return 0;
}
