#pragma once
// The game's content folder as the engine uses it: assets.json into the Assets, game_tables.json
// into the tables the logic reads, tags.json, scenes/aliases.json, and a scene builder for
// every scenes/<name>.json. Each scene is read
// and checked when it is opened (and by check); a scene with faults throws SceneError from
// its builder before any object exists, so nothing runs half-wired.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_file/scene_description.h"
#include "engine/scene_file/scene_fault.h"

namespace sr {

class Assets;
class Engine;

class ContentLibrary {
public:
    // Reads the shared files of the folder; their faults are kept (see faults()). Assets go
    // into the given Assets, which must outlive the library.
    ContentLibrary(std::filesystem::path content_dir, Assets& assets);

    // Faults of assets.json, game_tables.json, tags.json and aliases.json.
    const std::vector<SceneFault>& faults() const { return faults_; }
    const std::vector<std::string>& tags() const { return tags_; }
    // Every scene file's scene name, sorted.
    std::vector<std::string> scene_names() const;
    const std::map<std::string, std::string>& aliases() const { return aliases_; }
    bool has_scene(const std::string& name) const { return files_.count(name) != 0; }

    // The scene a name opens: the scene file of that name, else the one an alias names.
    std::string resolve(const std::string& name) const;
    // Reads and checks a scene (a name or an alias); false with its faults added when any.
    bool check(const std::string& name, std::vector<SceneFault>& faults);
    // The checked description of a scene, read once and then kept; SceneError on faults.
    const SceneDescription& checked(const std::string& name);

    // Registers every scene and alias with the engine. The library must outlive the engine's
    // use of them (share it: the builders hold it).
    static void install(const std::shared_ptr<ContentLibrary>& library, Engine& engine);

    // A path as messages show it: relative to the folder above content/ when it can be.
    std::string display_path(const std::filesystem::path& path) const;

private:
    std::filesystem::path dir_;
    Assets& assets_;
    std::vector<SceneFault> faults_;
    std::vector<std::string> tags_;
    std::map<std::string, std::string> aliases_;
    std::map<std::string, std::filesystem::path> files_;  // scene name -> file
    std::map<std::string, SceneDescription> checked_;
};

// Opens the content folder into the engine: a library installed, its shared faults returned
// (a run that got any should stop).
std::shared_ptr<ContentLibrary> load_content(Engine& engine, const std::filesystem::path& content_dir,
                                             std::vector<SceneFault>& faults);

}  // namespace sr
