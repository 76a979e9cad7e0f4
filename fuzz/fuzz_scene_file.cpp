// libFuzzer target: a scene file as the game reads it. The text is parsed, read into an object
// tree and checked against the game's behaviours and the content's assets and tags; a scene
// that passes is built into a fresh engine and run for a few frames. Every refusal is a fault
// naming the file; nothing may crash, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/register_game.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "engine/scene_file/json_file.h"
#include "engine/scene_file/scene_build.h"
#include "engine/scene_file/scene_check.h"
#include "engine/scene_file/scene_description.h"

namespace {

const std::filesystem::path content_dir = std::filesystem::path(SCHOOLRUN_SOURCE_DIR) / "content";

// The content's assets and tags, read once: what every checked scene is held against.
struct Library {
    Library() {
        sr::register_game_behaviours(sr::BehaviourRegistry::instance());
        std::vector<sr::SceneFault> faults;
        library = sr::load_content(engine, content_dir, faults);
        if (!faults.empty()) __builtin_trap();
    }
    sr::Engine engine;
    std::shared_ptr<sr::ContentLibrary> library;
};

void run_built(const sr::SceneDescription& scene) {
    sr::Engine engine;
    std::vector<sr::SceneFault> faults;
    auto library = sr::load_content(engine, content_dir, faults);
    engine.register_scene("Fuzz", [&scene](sr::Engine& e) { sr::build_scene(e, scene, e.assets()); });
    try {
        engine.open_scene("Fuzz");
        engine.run_frames(3);
    } catch (const std::exception&) {
        // An engine error with its message (a scene the logic refuses at run time) is an answer.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Library shared;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<sr::SceneFault> faults;
    auto document = sr::parse_json_text(text, "fuzz.json", faults);
    if (!document) {
        if (faults.empty() || faults.front().file != "fuzz.json") __builtin_trap();
        return 0;
    }
    sr::SceneDescription scene = sr::read_scene(*document, "fuzz.json", "", faults);
    sr::SceneCheck check(shared.engine.assets(), sr::BehaviourRegistry::instance(), shared.library->tags());
    check.check(scene, faults);
    for (const sr::SceneFault& f : faults)
        if (f.file != "fuzz.json" || f.message.empty()) __builtin_trap();  // every fault names the file
    if (faults.empty()) run_built(scene);
    return 0;
}
