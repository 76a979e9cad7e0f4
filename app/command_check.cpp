// schoolrun check [SCENE...]: every scene file (or the ones named) read and checked without
// running; each fault printed with file, object path and field.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/commands.h"
#include "app/content_dir.h"
#include "app/register_game.h"
#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/scene_file/content_library.h"

namespace sr {

void add_check_command(CLI::App& app) {
    struct Options {
        std::vector<std::string> scenes;
        std::string content;
    };
    auto options = std::make_shared<Options>();
    CLI::App* check = app.add_subcommand("check", "verify the scene files (all, or the ones named)");
    check->add_option("scenes", options->scenes, "scene names (default: every scene file)");
    check->add_option("--content", options->content, "the content folder (default: the game's)");
    check->callback([options] {
        // Declared before the library built on it, so it is destroyed after it.
        Assets assets;
        ContentLibrary library(
            options->content.empty() ? default_content_dir() : std::filesystem::path(options->content), assets);
        register_game_behaviours(BehaviourRegistry::instance());
        // Begins with the faults met while building the library; each check below appends to the
        // same list, so one run reports the faults of all the scenes instead of stopping at the
        // first. The total can therefore include faults that belong to no named scene.
        std::vector<SceneFault> faults = library.faults();
        std::vector<std::string> names = options->scenes.empty() ? library.scene_names() : options->scenes;
        // A scene named twice on the command line is checked twice and counts as two in the
        // summary.
        for (const auto& name : names) library.check(name, faults);
        for (const auto& f : faults) std::cout << f.to_string() << "\n";
        if (!faults.empty()) {
            std::cout << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in " << names.size()
                      << (names.size() == 1 ? " scene" : " scenes") << "\n";
            // Exit code 1 means that faults were found; they have already been printed to standard
            // output.
            throw CLI::RuntimeError(1);
        }
        std::cout << names.size() << (names.size() == 1 ? " scene" : " scenes") << " checked, no faults\n";
    });
}

}  // namespace sr
