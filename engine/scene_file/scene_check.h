#pragma once
// The check of a scene description against what the engine and the game logic expect of it:
// component kinds and their keys, behaviour classes, their fields and what each class says it
// needs (reflection.h), tags, object paths and asset names. Written once for every class:
// it reads the reflection entries, never a class by name.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene_file/scene_description.h"
#include "engine/scene_file/scene_fault.h"

namespace sr {

class Assets;
class BehaviourRegistry;
class ClassInfo;
class Component;
class Need;
struct FieldInfo;
struct KeyRule;

class SceneCheck {
public:
    SceneCheck(const Assets& assets, const BehaviourRegistry& registry, std::vector<std::string> known_tags);
    ~SceneCheck();
    SceneCheck(const SceneCheck&) = delete;
    SceneCheck& operator=(const SceneCheck&) = delete;

    // Adds every fault of the scene to faults; true when there was none.
    bool check(const SceneDescription& scene, std::vector<SceneFault>& faults);

private:
    void check_object(const ObjectDescription& object);
    void check_component(const ObjectDescription& object, const ComponentDescription& component, std::size_t index);
    void check_key(const ObjectDescription& object, const std::string& item, const KeyRule& key,
                   const nlohmann::json& value);
    void check_handlers(const ObjectDescription& object, const std::string& item, const nlohmann::json& value);
    void check_behaviour(const ObjectDescription& object, const ComponentDescription& component,
                         const std::string& item);
    void check_field(const ObjectDescription& object, const std::string& item, const FieldInfo& field,
                     const nlohmann::json& value);
    void check_need(const ObjectDescription& object, const std::string& item, const ClassInfo& info,
                    const nlohmann::json& fields, const Need& need);
    std::string asset_fault(const std::string& kind, const nlohmann::json& value) const;
    // A component of the object's kinds satisfying the test (asked of a prototype of each).
    bool has_component(const ObjectDescription& object, const std::function<bool(const Component&)>& test) const;
    const Component* prototype(const ComponentDescription& component) const;
    void fault(const std::string& path, const std::string& item, const std::string& message);

    const Assets& assets_;
    const BehaviourRegistry& registry_;
    std::vector<std::string> known_tags_;
    const SceneDescription* scene_ = nullptr;
    std::vector<SceneFault>* faults_ = nullptr;
    mutable std::unordered_map<std::string, std::unique_ptr<Component>> prototypes_;
};

}  // namespace sr
