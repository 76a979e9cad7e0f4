#pragma once
// The game's real content folder loaded into a headless engine, for the content tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/register_ads.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "level_flow/register_level_flow.h"
#include "menus/register_menus.h"
#include "missions/register_missions.h"
#include "scene_helpers/register_scene_helpers.h"
#include "scene_setup/register_scene_setup.h"

namespace sr::tests {

inline std::filesystem::path content_dir() { return std::filesystem::path(SCHOOLRUN_SOURCE_DIR) / "content"; }

inline void register_all() {
    auto& r = BehaviourRegistry::instance();
    register_ads_behaviours(r);
    register_menus_behaviours(r);
    register_scene_setup_behaviours(r);
    register_level_flow_behaviours(r);
    register_missions_behaviours(r);
    register_scene_helpers_behaviours(r);
}

struct Content {
    Content() : engine(options()) { library = load_content(engine, content_dir(), faults); }
    static EngineOptions options() {
        register_all();
        EngineOptions o;
        o.ads = AdPolicy::Watch;
        return o;
    }
    // Taps the button at path as a player would: its bound handlers run.
    void tap(const std::string& path) {
        Ref<GameObject> button = engine.find(path);
        ASSERT_TRUE(button) << path;
        engine.click(button);
    }
    Engine engine;
    std::vector<SceneFault> faults;
    std::shared_ptr<ContentLibrary> library;
};

}  // namespace sr::tests
