/*
 * Finds the content folder's scenes, aliases and tags, loads its assets and game tables, and
 * registers the scenes with the engine. The constructor reads the shared files and lists the scene
 * files without opening them. A scene is parsed and checked when it is first asked for, and only a
 * faultless description is kept for reuse. Problems gather as SceneFault entries, and become an
 * exception only when a scene has to be delivered.
 */
#include "engine/scene_file/content_library.h"

#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/roads/road_graph.h"
#include "engine/scene_file/asset_file.h"
#include "engine/scene_file/game_tables_file.h"
#include "engine/scene_file/json_file.h"
#include "engine/scene_file/scene_build.h"
#include "engine/scene_file/scene_check.h"

namespace sr {

using nlohmann::json;

// The order matters: files_ has to be complete before the aliases are judged against it. A missing
// folder ends the work with a single fault, leaving no scenes.
ContentLibrary::ContentLibrary(std::filesystem::path content_dir, Assets& assets)
    : dir_(std::move(content_dir)), assets_(assets) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir_, ec)) {
        faults_.push_back({.file = display_path(dir_), .message = "no content folder here"});
        return;
    }
    if (auto doc = read_json_file(dir_ / "assets.json", display_path(dir_ / "assets.json"), faults_))
        read_assets(*doc, display_path(dir_ / "assets.json"), assets_, faults_);
    load_game_tables(dir_, display_path(dir_ / "game_tables.json"), faults_);

    std::string tags_file = display_path(dir_ / "tags.json");
    if (auto doc = read_json_file(dir_ / "tags.json", tags_file, faults_)) {
        const json* list = doc->is_object() && doc->contains("tags") ? &(*doc)["tags"] : nullptr;
        // The size test refuses a document with any key besides tags, and then none of its tags is
        // taken. Inside a valid list the entries stand alone: ["Untagged", 7] keeps the first and
        // reports the second.
        if (!list || !list->is_array() || doc->size() != 1) {
            faults_.push_back({.file = tags_file, .message = "expected {\"tags\": [\"Untagged\", ...]}"});
        } else {
            for (const auto& t : *list) {
                if (t.is_string())
                    tags_.push_back(t.get<std::string>());
                else
                    faults_.push_back(
                        {.file = tags_file, .item = "tags", .message = "every tag is a string, not " + json_kind(t)});
            }
        }
    }

    // If the folder cannot be opened, the iterator starts at its end, the loop does nothing and ec
    // carries the error to the test below. A file town.json becomes the scene "town"; aliases.json
    // shares the folder but is no scene.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "scenes", ec)) {
        const auto& p = entry.path();
        if (p.extension() != ".json" || p.filename() == "aliases.json") continue;
        files_.emplace(p.stem().string(), p);
    }
    if (ec) faults_.push_back({.file = display_path(dir_ / "scenes"), .message = "the scenes folder cannot be read"});

    // The alias file is optional. A target must be a scene file, so an alias of an alias is a
    // fault and one lookup is enough in resolve.
    std::filesystem::path aliases_path = dir_ / "scenes" / "aliases.json";
    if (std::filesystem::exists(aliases_path, ec)) {
        std::string file = display_path(aliases_path);
        if (auto doc = read_json_file(aliases_path, file, faults_)) {
            if (!doc->is_object())
                faults_.push_back({.file = file, .message = "expected {\"alias\": \"scene name\", ...}"});
            else
                for (const auto& [alias, scene] : doc->items()) {
                    if (!scene.is_string())
                        faults_.push_back({.file = file, .item = alias, .message = "expected a scene name"});
                    // The engine opens a scene file before an alias of the same name: the alias is never used.
                    else if (files_.count(alias))
                        faults_.push_back({.file = file,
                                           .item = alias,
                                           .message = "is the name of a scene file (" + display_path(files_.at(alias)) +
                                                      "), which is opened instead; rename the alias"});
                    else if (!files_.count(scene.get<std::string>()))
                        faults_.push_back({.file = file,
                                           .item = alias,
                                           .message = "no scene file for \"" + scene.get<std::string>() + "\""});
                    else
                        aliases_.emplace(alias, scene.get<std::string>());
                }
        }
    }
}

std::vector<std::string> ContentLibrary::scene_names() const {
    std::vector<std::string> names;
    for (const auto& [name, path] : files_) names.push_back(name);
    return names;
}

// Shortens a path for messages: with the content folder at game/content, its assets.json shows as
// content/assets.json. A path outside the folder's parent, or one that cannot be made relative, is
// shown in full.
std::string ContentLibrary::display_path(const std::filesystem::path& path) const {
    std::error_code ec;
    auto relative = std::filesystem::relative(path, dir_.parent_path(), ec);
    if (ec || relative.empty() || relative.string().starts_with("..")) return path.string();
    return relative.string();
}

// An unknown name comes back unchanged, which lets check report it under the name that was asked
// for.
std::string ContentLibrary::resolve(const std::string& name) const {
    // As the engine resolves it: a scene file's own name first, then an alias.
    if (files_.count(name)) return name;
    auto alias = aliases_.find(name);
    return alias != aliases_.end() ? alias->second : name;
}

// Results are stored under the resolved name, so an alias and its scene share one entry. A scene
// with faults is not stored and is read again on the next call.
bool ContentLibrary::check(const std::string& name, std::vector<SceneFault>& faults) {
    std::string scene = resolve(name);
    if (checked_.count(scene)) return true;
    auto file = files_.find(scene);
    if (file == files_.end()) {
        faults.push_back({.file = display_path(dir_ / "scenes" / (scene + ".json")), .message = "no such scene file"});
        return false;
    }
    std::string shown = display_path(file->second);
    // Collected apart from the caller's list, which may already hold faults of other scenes; those
    // must not make this one fail.
    std::vector<SceneFault> found;
    auto doc = read_json_file(file->second, shown, found);
    if (doc) {
        SceneDescription description = read_scene(*doc, shown, scene, found);
        SceneCheck checker(assets_, BehaviourRegistry::instance(), tags_);
        checker.check(description, found);
        if (found.empty()) {
            checked_.emplace(scene, std::move(description));
            return true;
        }
    }
    faults.insert(faults.end(), found.begin(), found.end());
    return false;
}

// After a successful check the entry is sure to exist, so at() cannot miss. The reference leads
// into checked_ and must not outlive the library.
const SceneDescription& ContentLibrary::checked(const std::string& name) {
    std::vector<SceneFault> faults;
    if (!check(name, faults)) throw SceneError(std::move(faults));
    return checked_.at(resolve(name));
}

void ContentLibrary::install(const std::shared_ptr<ContentLibrary>& library, Engine& engine) {
    for (const auto& [name, path] : library->files_) {
        // Each callback holds its own shared_ptr, which keeps the library alive as long as the
        // engine keeps the callback. The scene is checked when the callback runs, so a faulty file
        // throws SceneError then, not here.
        engine.register_scene(
            name, [library, scene = name](Engine& e) { build_scene(e, library->checked(scene), library->assets_); });
    }
    for (const auto& [alias, scene] : library->aliases_) engine.add_scene_alias(alias, scene);
}

std::shared_ptr<ContentLibrary> load_content(Engine& engine, const std::filesystem::path& content_dir,
                                             std::vector<SceneFault>& faults) {
    // Faults from the constructor are passed on but do not stop the install, so the remaining
    // scenes can still be opened. Faults inside scene files are not among them, since no scene has
    // been read yet.
    auto library = std::make_shared<ContentLibrary>(content_dir, engine.assets());
    faults.insert(faults.end(), library->faults().begin(), library->faults().end());
    ContentLibrary::install(library, engine);
    // The road graph is optional content: a folder without one has no way drawn on its map.
    const std::filesystem::path roads_file = content_dir / "roads.json";
    if (std::filesystem::exists(roads_file)) {
        // A road file that fails to load becomes one more fault; set_roads is then not reached and
        // the library is still returned.
        try {
            engine.set_roads(std::make_shared<const roads::RoadGraph>(roads::RoadGraph::load(roads_file)));
        } catch (const std::exception& e) {
            faults.push_back(SceneFault{.message = e.what()});  // the message names the file
        }
    }
    return library;
}

}  // namespace sr
