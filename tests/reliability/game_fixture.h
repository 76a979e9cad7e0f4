#pragma once
// The whole game headless, as `schoolrun` runs it: every behaviour registered, the content
// folder installed, the trace recorded.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/register_game.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "engine/trace.h"
#include "tests/trace_query.h"

namespace sr::tests {

inline std::filesystem::path source_dir() { return SCHOOLRUN_SOURCE_DIR; }

struct Game {
    explicit Game(const std::filesystem::path& content = source_dir() / "content", EngineOptions options = {}) {
        register_game_behaviours(BehaviourRegistry::instance());
        engine = std::make_unique<Engine>(options);
        library = load_content(*engine, content, faults);
        engine->trace().set_recording(true);
    }
    // The text of every error the engine reported, in order.
    std::vector<std::string> errors() const { return trace_query::texts(engine->trace(), "error"); }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<ContentLibrary> library;
    std::vector<SceneFault> faults;
};

}  // namespace sr::tests
