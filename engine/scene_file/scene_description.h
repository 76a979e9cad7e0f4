#pragma once
// A scene file read into plain data: the object tree with transforms, and each component's
// JSON as written. Reading checks the shape of objects; components are checked against their
// kinds by SceneCheck, and built by SceneBuild.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene_file/scene_fault.h"
#include "platform/math.h"

namespace sr {

struct ComponentDescription {
    std::string type;     // "Image", "Behaviour" ...; "" when the file gave none
    nlohmann::json data;  // the component's object as written
};

struct ObjectDescription {
    std::string name;
    std::string path;  // from the scene root, names joined by '/'
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{};
    bool has_rotation = false;
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

struct SceneDescription {
    std::string file;  // for messages
    std::string name;
    std::vector<ObjectDescription> roots;

    // The object at a path, or nullptr.
    const ObjectDescription* find(std::string_view path) const;
    std::size_t object_count() const;
};

// Reads the scene document; every fault of shape is added (the reading goes on past them).
// expected_name, when not empty, is the name the file's own name gives the scene.
SceneDescription read_scene(const nlohmann::json& document, const std::string& file, const std::string& expected_name,
                            std::vector<SceneFault>& faults);

}  // namespace sr
