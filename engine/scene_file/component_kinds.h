#pragma once
// The engine component types a scene file may name, each with its keys (for the check) and
// how it is built onto an object (for the loader). Behaviours are not in this table: they
// are found by class name in the BehaviourRegistry.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace sr {

class Assets;

enum class ValueKind {
    Bool,
    Number,
    Int,
    String,
    Vec2,    // [x, z]
    Color,   // [r, g, b, a]
    Rect,    // [x, y, w, h]
    Choice,  // one of KeyRule::choices
    Sound,
    Mesh,
    Sprite,      // asset names (null allowed: none)
    ClipList,    // array of clip names
    ObjectPath,  // a path from the scene root (null allowed: none)
    Parameters,  // {"name": bool, ...}
    Walk,        // {"points": [[x, z], ...], "speed": s}
    Handlers     // [{"object": path, "class": c, "method": m, "arg": s}, ...]
};

// How far a key's numbers may go (content_limits.h): any number the engine holds, a position
// in metres, or a size above 0.
enum class Range { Any, Position, Size };

// What a key of a component may hold: its kind of value, its choices, the range of its numbers.
struct KeyRule {
    const char* name;
    ValueKind kind;
    std::vector<std::string> choices = {};
    Range range = Range::Any;
};

// What a component needs while it is built: objects by path and assets by name.
struct BuildContext {
    const Assets& assets;
    std::function<Ref<GameObject>(std::string_view path)> object_at;
};

struct ComponentKind {
    std::string type;
    std::vector<KeyRule> keys;
    // A component of the kind, on no object: the check asks it what kinds it counts as.
    std::function<std::unique_ptr<Component>()> prototype;
    // Adds the component to the object with its settings (the data was checked first).
    std::function<void(GameObject&, const nlohmann::json&, const BuildContext&)> build;

    const KeyRule* find_key(std::string_view name) const;
};

const ComponentKind* find_component_kind(std::string_view type);
const std::vector<ComponentKind>& component_kinds();

}  // namespace sr
