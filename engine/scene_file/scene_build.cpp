/*
 * Creates the live objects of a checked scene in three passes: the object tree, then components
 * and behaviours, then behaviour fields. The first pass records each object beside its description
 * and under its path, and the later passes work from those records. The order matters because a
 * component or field may name an object anywhere in the scene. The EngineErrors thrown here stop
 * the build when a name cannot be resolved; they do not undo what has already been created.
 */
#include "engine/scene_file/scene_build.h"

#include <unordered_map>

#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/scene_file/component_kinds.h"
#include "engine/world.h"

namespace sr {
namespace {

using nlohmann::json;

struct Built {
    const ObjectDescription* description;
    Ref<GameObject> object;
};

// A behaviour whose fields wait for the last pass. fields points into the scene description, which
// must stay unchanged until build_scene returns.
struct PendingFields {
    Ref<Behaviour> behaviour;
    const ClassInfo* info;
    const json* fields;
};

// Walks depth first, so a parent exists before its children are created under it, and out lists
// the objects in that same order.
void create_objects(Engine& engine, const std::vector<ObjectDescription>& list, Ref<GameObject> parent,
                    std::vector<Built>& out, std::unordered_map<std::string, Ref<GameObject>>& by_path) {
    for (const auto& d : list) {
        Ref<GameObject> ref = engine.create_object(d.name, parent, d.active);
        GameObject& o = *ref;
        o.set_tag(d.tag);
        o.set_local_position(d.position);
        if (d.has_rotation) o.set_local_rotation(d.rotation);
        o.set_local_scale(d.scale);
        out.push_back({&d, ref});
        // emplace keeps the first object if a path repeats.
        by_path.emplace(d.path, ref);
        create_objects(engine, d.children, ref, out, by_path);
    }
}

template <class T>
Ref<T> component_at(const Ref<GameObject>& object) {
    return object ? object->get_component<T>() : Ref<T>{};
}

// Writes a value through the untyped address of a member. The cast in each case must match the
// member's real C++ type, or the write corrupts the behaviour; a new FieldType needs a case here
// and in SceneCheck::check_field.
void set_field(Behaviour& b, const FieldInfo& field, const json& v, const Assets& assets,
               const std::function<Ref<GameObject>(std::string_view)>& object_at) {
    void* at = field.address(b);
    switch (field.type) {
        case FieldType::Bool:
            *static_cast<bool*>(at) = v.get<bool>();
            break;
        case FieldType::Int:
            *static_cast<std::int32_t*>(at) = v.get<std::int32_t>();
            break;
        case FieldType::Float:
            *static_cast<float*>(at) = v.get<float>();
            break;
        case FieldType::String:
            *static_cast<std::string*>(at) = v.get<std::string>();
            break;
        case FieldType::Object:
            *static_cast<Ref<GameObject>*>(at) = object_at(v.get<std::string>());
            break;
        case FieldType::ObjectList: {
            auto& list = *static_cast<std::vector<Ref<GameObject>>*>(at);
            // Drops any entries the class put there itself, so the list ends up exactly as long as
            // the file's.
            list.clear();
            for (const auto& p : v) list.push_back(object_at(p.get<std::string>()));
            break;
        }
        // The value is the path of the object that carries the Image, not of the component; the
        // Ref is taken from that object.
        case FieldType::Image:
            *static_cast<Ref<Image>*>(at) = component_at<Image>(object_at(v.get<std::string>()));
            break;
        case FieldType::Text:
            *static_cast<Ref<Text>*>(at) = component_at<Text>(object_at(v.get<std::string>()));
            break;
        case FieldType::Camera:
            *static_cast<Ref<Camera>*>(at) = component_at<Camera>(object_at(v.get<std::string>()));
            break;
        case FieldType::AudioClip:
            *static_cast<AudioClip*>(at) = assets.find_sound(v.get<std::string>());
            break;
        case FieldType::Material:
            *static_cast<Material*>(at) = assets.find_material(v.get<std::string>());
            break;
        case FieldType::MaterialList: {
            auto& list = *static_cast<std::vector<Material>*>(at);
            list.clear();
            for (const auto& n : v) list.push_back(assets.find_material(n.get<std::string>()));
            break;
        }
        case FieldType::Mesh:
            *static_cast<Mesh*>(at) = assets.find_mesh(v.get<std::string>());
            break;
        case FieldType::Sprite:
            *static_cast<Sprite*>(at) = assets.find_sprite(v.get<std::string>());
            break;
    }
}

}  // namespace

void build_scene(Engine& engine, const SceneDescription& scene, const Assets& assets) {
    std::vector<Built> built;
    built.reserve(scene.object_count());
    std::unordered_map<std::string, Ref<GameObject>> by_path;
    by_path.reserve(scene.object_count());
    create_objects(engine, scene.roots, {}, built, by_path);

    // Throws instead of returning an empty Ref, so a wrong path cannot leave a field quietly
    // unset.
    auto object_at = [&by_path](std::string_view path) -> Ref<GameObject> {
        auto it = by_path.find(std::string(path));
        if (it == by_path.end()) throw EngineError("scene build: no object at path \"" + std::string(path) + "\"");
        return it->second;
    };
    BuildContext context{assets, object_at};
    const auto& registry = BehaviourRegistry::instance();

    // Fields wait until the components of the whole scene exist: an Image field on the first
    // object may name the last one, whose Image would not be there yet.
    std::vector<PendingFields> pending;
    for (const auto& [d, ref] : built) {
        for (const auto& c : d->components) {
            if (c.type == "Behaviour") {
                const ClassInfo* info = registry.find(c.data.at("class").get<std::string>());
                if (!info) throw EngineError("scene build: unknown behaviour class in " + d->path);
                Behaviour& b = engine.world().add_behaviour(*ref, *info);
                // A missing "enabled" counts as true.
                if (!c.data.value("enabled", true)) b.set_enabled(false);
                auto fields = c.data.find("fields");
                if (fields != c.data.end())
                    pending.push_back({.behaviour = ref_to(b), .info = info, .fields = &*fields});
            } else {
                const ComponentKind* kind = find_component_kind(c.type);
                if (!kind) throw EngineError("scene build: unknown component type " + c.type + " in " + d->path);
                kind->build(*ref, c.data, context);
            }
        }
    }
    for (const auto& p : pending) {
        for (const auto& [name, value] : p.fields->items()) {
            // null leaves the member at the value the class gave it; SceneCheck reports it as a
            // fault for a field that is not optional.
            if (value.is_null()) continue;
            const FieldInfo* field = p.info->find_field(name);
            if (!field) throw EngineError("scene build: " + p.info->name + " has no field " + name);
            set_field(*p.behaviour, *field, value, assets, object_at);
        }
    }
}

}  // namespace sr
