/*
 * Checks a scene description against the component rules, the behaviour registry and the assets,
 * collecting faults instead of stopping at the first. check() walks the object tree and checks
 * each object's tag and components: ordinary keys go to check_key, a Behaviour's fields to
 * check_field and its class's declared needs to check_need. Paths are looked up in the scene being
 * checked, and what an object carries is judged on prototype instances, since no live object
 * exists yet. The scene and the fault list are members set for the length of one check() call, so
 * the helpers work only inside it.
 */
#include "engine/scene_file/scene_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/scene_file/component_kinds.h"
#include "engine/scene_file/content_limits.h"
#include "engine/scene_file/json_file.h"

namespace sr {
namespace {

using nlohmann::json;

namespace limits = content_limits;

// A range that is neither Position nor Size gets the general limit of 1,000,000.
double limit_of(Range range) {
    return range == Range::Position ? limits::max_position
           : range == Range::Size   ? limits::max_size
                                    : limits::max_magnitude;
}

// A number the key's range allows: sizes are above 0 as well.
bool in_range(const json& v, Range range) {
    // The test for above 0 is made on the float, not on the double in the file: 1e-60 is positive
    // as a double but becomes 0 as a float, so it is refused as a size.
    auto f = limits::bounded_float(v, limit_of(range));
    return f && (range != Range::Size || *f > 0);
}

std::string range_words(Range range) {
    if (range == Range::Size)
        return "above 0 and at most " + std::to_string(static_cast<long long>(limits::max_size)) + " metres";
    if (range == Range::Position) return limits::range_text(limits::max_position) + " metres";
    return limits::range_text(limits::max_magnitude);
}

bool numbers(const json& v, std::size_t count, Range range = Range::Any) {
    if (!v.is_array() || v.size() != count) return false;
    return std::all_of(v.begin(), v.end(), [range](const json& e) { return in_range(e, range); });
}

// Takes JSON integers that fit in 32 bits: 2147483647 passes, 2147483648 does not, and 3.0 fails
// because the parser stores it as a floating-point number.
bool whole_int32(const json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // Unsigned values are compared as unsigned: read as int64, 18446744073709551615 would
        // become -1 and pass.
        if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
        auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// "sr::Image" reads better as "Image".
std::string short_type(const std::string& name) {
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

const char* field_kind_name(FieldType type) {
    switch (type) {
        case FieldType::Bool:
            return "a bool";
        case FieldType::Int:
            return "a whole number";
        case FieldType::Float:
            return "a number";
        case FieldType::String:
            return "a string";
        case FieldType::Object:
            return "an object path";
        case FieldType::ObjectList:
            return "an array of object paths";
        case FieldType::Image:
            return "the path of an object with an Image";
        case FieldType::Text:
            return "the path of an object with a Text";
        case FieldType::Camera:
            return "the path of an object with a Camera";
        case FieldType::AudioClip:
            return "a sound name";
        case FieldType::Material:
            return "a material name";
        case FieldType::MaterialList:
            return "an array of material names";
        case FieldType::Mesh:
            return "a mesh name";
        case FieldType::Sprite:
            return "a sprite name";
    }
    return "a value";
}

}  // namespace

SceneCheck::SceneCheck(const Assets& assets, const BehaviourRegistry& registry, std::vector<std::string> known_tags)
    : assets_(assets), registry_(registry), known_tags_(std::move(known_tags)) {}

// Defined here, where Component is a complete type: prototypes_ owns its components through
// unique_ptr, whose deleter needs the full class.
SceneCheck::~SceneCheck() = default;

// Usable only while check() runs, since it reads scene_ and faults_, which are null again
// afterwards.
void SceneCheck::fault(const std::string& path, const std::string& item, const std::string& message) {
    faults_->push_back({.file = scene_->file, .object_path = path, .item = item, .message = message});
}

// Returns true when this call added no fault; those already in the list do not count. The object
// keeps pointers to both arguments while it works, so one SceneCheck cannot run two checks at
// once. The prototypes stay for the next call.
bool SceneCheck::check(const SceneDescription& scene, std::vector<SceneFault>& faults) {
    scene_ = &scene;
    faults_ = &faults;
    std::size_t before = faults.size();
    // Each object with how far from the origin and how large its parents can make it: the
    // world's numbers must stay within the limits as much as each file's own.
    struct Placed {
        const ObjectDescription* object;
        double reach;  // metres from the origin the object's parent may lie
        double scale;  // the largest world scale of the parent
    };
    // An explicit stack instead of recursion. Roots and children are pushed last to first, so they
    // pop in file order and the faults come out in that order.
    std::vector<Placed> stack;
    for (auto it = scene.roots.rbegin(); it != scene.roots.rend(); ++it)
        stack.push_back({.object = &*it, .reach = 0, .scale = 1});
    std::size_t objects = 0, colliders = 0, bodies = 0;
    while (!stack.empty()) {
        Placed placed = stack.back();
        stack.pop_back();
        const ObjectDescription& object = *placed.object;
        ++objects;
        check_object(object);
        const Vec3& p = object.position;
        // An upper bound, not the exact place: the parent's reach plus this object's distance
        // stretched by the parents' scale. Rotation cannot lengthen the offset, so it is left out.
        // Under a parent with reach 100 and scale 2, a child at (3, 0, 4) is 5 away locally and
        // gets 100 + 2 * 5 = 110. The sums are in double so that the squares of large coordinates
        // keep their precision.
        double reach =
            placed.reach + placed.scale * std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
        // Takes the largest axis by absolute value, so a mirrored axis counts by its size: (1, -3,
        // 2) under a parent scale of 2 gives 6.
        double scale = placed.scale * std::max({std::fabs(double(object.scale.x)), std::fabs(double(object.scale.y)),
                                                std::fabs(double(object.scale.z))});
        // Reach never shrinks on the way down, so testing the parent's reach as well reports the
        // first object past the limit and not its descendants too.
        if (reach > limits::max_position && placed.reach <= limits::max_position)
            fault(object.path, "position",
                  "lies up to " + std::to_string(static_cast<long long>(reach)) +
                      " metres from the origin with its parents' positions and scales; the "
                      "limit is " +
                      std::to_string(static_cast<long long>(limits::max_position)));
        // Unlike reach, scale can fall again: after a reported 2000, a child scaled 0.25 is at
        // 500, and its own child scaled 3 is at 1500 and is reported anew.
        if (scale > limits::max_scale && placed.scale <= limits::max_scale)
            fault(object.path, "scale",
                  "its scale and its parents' multiply to more than " +
                      std::to_string(static_cast<long long>(limits::max_scale)));
        for (const auto& c : object.components) {
            if (c.type == "BoxCollider" || c.type == "CircleCollider") ++colliders;
            if (c.type == "RigidBody") ++bodies;
        }
        for (auto it = object.children.rbegin(); it != object.children.rend(); ++it)
            stack.push_back({.object = &*it, .reach = reach, .scale = scale});
    }
    // These faults concern the whole scene, so path and item stay empty. A count equal to the
    // limit passes: 100 rigid bodies are allowed, 101 are not.
    auto count_fault = [&](std::size_t count, std::size_t limit, const char* what) {
        if (count > limit)
            fault("", "",
                  "the scene has " + std::to_string(count) + " " + what + "; a scene may have at most " +
                      std::to_string(limit) + " (content/README.md says why)");
    };
    count_fault(objects, limits::max_objects, "objects");
    count_fault(colliders, limits::max_colliders, "colliders");
    count_fault(bodies, limits::max_bodies, "rigid bodies");
    scene_ = nullptr;
    faults_ = nullptr;
    return faults.size() == before;
}

// The tag must match a known one exactly, case included. The index goes along because a component
// of unknown type is reported by its position in the list.
void SceneCheck::check_object(const ObjectDescription& object) {
    if (std::find(known_tags_.begin(), known_tags_.end(), object.tag) == known_tags_.end())
        fault(object.path, "tag",
              "unknown tag " + in_quotes(object.tag) + " (the known tags are in content/tags.json)");
    for (std::size_t i = 0; i < object.components.size(); ++i) check_component(object, object.components[i], i);
}

// Behaviours take their own route because their valid fields come from the class in the registry,
// not from the key rules of a component kind.
void SceneCheck::check_component(const ObjectDescription& object, const ComponentDescription& component,
                                 std::size_t index) {
    std::string item = component.type;
    if (component.type == "Behaviour") {
        check_behaviour(object, component, item);
        return;
    }
    const ComponentKind* kind = find_component_kind(component.type);
    if (!kind) {
        fault(object.path, "components[" + std::to_string(index) + "]",
              "unknown component type " + in_quotes(component.type));
        return;
    }
    // Goes by the keys the component has; a key left out gives no fault here.
    for (const auto& [key, value] : component.data.items()) {
        if (key == "type") continue;
        const KeyRule* key_rule = kind->find_key(key);
        if (!key_rule) {
            fault(object.path, item + "." + key, "not a key of " + component.type);
            continue;
        }
        check_key(object, item + "." + key, *key_rule, value);
    }
}

// Returns the fault text, or an empty string when the asset exists. A kind other than the four
// named ones is looked up as a clip, so a new kind needs its own branch; find_clip answers with an
// index, and a negative one means not found.
std::string SceneCheck::asset_fault(const std::string& kind, const json& value) const {
    if (!value.is_string()) return "expected a " + kind + " name, got " + json_kind(value);
    std::string name = value.get<std::string>();
    bool found = kind == "sound"      ? assets_.find_sound(name).valid()
                 : kind == "mesh"     ? assets_.find_mesh(name).valid()
                 : kind == "sprite"   ? assets_.find_sprite(name).valid()
                 : kind == "material" ? assets_.find_material(name).valid()
                                      : assets_.find_clip(name) >= 0;
    if (found) return {};
    return "no " + kind + " named " + in_quotes(name) + " in the assets";
}

void SceneCheck::check_key(const ObjectDescription& object, const std::string& item, const KeyRule& key,
                           const json& value) {
    using K = ValueKind;
    // A case that finds the value wrong as a whole puts the text here, to be reported once after
    // the switch. Bad entries inside ClipList, Parameters and Handlers are reported one by one on
    // the spot and leave this empty.
    std::string problem;
    switch (key.kind) {
        case K::Bool:
            if (!value.is_boolean()) problem = "expected true or false, got " + json_kind(value);
            break;
        case K::Number:
            if (!value.is_number())
                problem = "expected a number, got " + json_kind(value);
            else if (!in_range(value, key.range))
                problem = "expected a number " + range_words(key.range) + ", got " + value.dump();
            break;
        case K::Int:
            if (!whole_int32(value)) problem = "expected a whole number, got " + json_kind(value);
            break;
        case K::String:
            if (!value.is_string()) problem = "expected a string, got " + json_kind(value);
            break;
        // Vec2 uses the key's own range, so both numbers of a Size pair must be above 0. Color and
        // Rect below use the general limit, which lets their numbers be negative.
        case K::Vec2:
            if (!numbers(value, 2, key.range)) problem = "expected [x, z], numbers " + range_words(key.range);
            break;
        case K::Color:
            if (!numbers(value, 4)) problem = "expected [r, g, b, a], numbers " + range_words(Range::Any);
            break;
        case K::Rect:
            if (!numbers(value, 4)) problem = "expected [x, y, w, h], numbers " + range_words(Range::Any);
            break;
        case K::Choice:
            if (!value.is_string() ||
                std::find(key.choices.begin(), key.choices.end(), value.get<std::string>()) == key.choices.end()) {
                problem = "expected one of";
                for (const auto& c : key.choices) problem += " " + c;
            }
            break;
        case K::Sound:
            // null stands for no asset and is accepted for a single sound, mesh or sprite. Inside
            // a clip list it is a fault, because asset_fault takes strings only.
            if (!value.is_null()) problem = asset_fault("sound", value);
            break;
        case K::Mesh:
            if (!value.is_null()) problem = asset_fault("mesh", value);
            break;
        case K::Sprite:
            if (!value.is_null()) problem = asset_fault("sprite", value);
            break;
        case K::ClipList:
            if (!value.is_array()) {
                problem = "expected an array of clip names";
                break;
            }
            for (const auto& clip : value) {
                std::string p = asset_fault("clip", clip);
                if (!p.empty()) fault(object.path, item, p);
            }
            break;
        case K::ObjectPath:
            if (value.is_null()) break;
            if (!value.is_string())
                problem = "expected an object path, got " + json_kind(value);
            else if (!scene_->find(value.get<std::string>()))
                problem = "no object at path " + in_quotes(value.get<std::string>());
            break;
        case K::Parameters:
            if (!value.is_object()) {
                problem = "expected {\"name\": true|false, ...}";
                break;
            }
            for (const auto& [name, v] : value.items())
                if (!v.is_boolean())
                    fault(object.path, item, "parameter " + in_quotes(name) + " must be true or false");
            break;
        case K::Walk: {
            if (value.is_null()) break;
            // ok gathers the verdict over the whole value, so a walk gets one message whatever is
            // wrong. "points" is required and may be empty, "speed" may be left out, and another
            // key fails the walk. {"points": [[0, 0], [5, 0]], "speed": 2} passes.
            bool ok = value.is_object() && value.contains("points") && value["points"].is_array();
            if (ok) {
                for (const auto& [k, v] : value.items())
                    ok = ok && (k == "points" || (k == "speed" && in_range(v, Range::Any)));
                for (const auto& p : value["points"]) ok = ok && numbers(p, 2, Range::Position);
            }
            if (!ok)
                problem = "expected {\"points\": [[x, z], ...], \"speed\": metres per second}, points " +
                          range_words(Range::Position);
            break;
        }
        case K::Handlers:
            check_handlers(object, item, value);
            break;
    }
    if (!problem.empty()) fault(object.path, item, problem);
}

// Checks the handlers one by one, in order of dependence: shape, class, method, argument, then the
// target object. When a step fails that later ones rely on, the rest of that handler is skipped
// and the next one begins.
void SceneCheck::check_handlers(const ObjectDescription& object, const std::string& item, const json& value) {
    if (!value.is_array()) {
        fault(object.path, item, "expected an array of {\"object\", \"class\", \"method\", \"arg\"}");
        return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& h = value[i];
        std::string where = item + "[" + std::to_string(i) + "]";
        if (!h.is_object()) {
            fault(object.path, where, "a handler is {\"object\", \"class\", \"method\", \"arg\"}");
            continue;
        }
        // Gathers the shape faults of a handler before giving up on it. Past the test of shape_ok
        // the strings can be read without get() throwing.
        bool shape_ok = true;
        for (const auto& [k, v] : h.items()) {
            if (k != "object" && k != "class" && k != "method" && k != "arg") {
                fault(object.path, where, "unknown key " + in_quotes(k));
                shape_ok = false;
            } else if (!v.is_string()) {
                fault(object.path, where + "." + k, "expected a string, got " + json_kind(v));
                shape_ok = false;
            }
        }
        for (const char* required : {"object", "class", "method"})
            if (!h.contains(required)) {
                fault(object.path, where, std::string("the handler needs \"") + required + "\"");
                shape_ok = false;
            }
        if (!shape_ok) continue;
        std::string path = h["object"].get<std::string>();
        std::string class_name = h["class"].get<std::string>();
        std::string method = h["method"].get<std::string>();
        const ClassInfo* info = registry_.find(class_name);
        if (!info) {
            fault(object.path, where, "unknown behaviour class " + in_quotes(class_name));
            continue;
        }
        const MethodInfo* m = info->find_method(method);
        if (!m) {
            fault(object.path, where, class_name + " lists no method " + in_quotes(method));
            continue;
        }
        std::string arg = h.value("arg", std::string());
        // A missing "arg" reads as an empty string, the same as giving none. A takes_int method
        // can accept an argument such as "5" only if takes_string is set for it too, since this
        // test refuses non-empty text otherwise.
        if (!m->takes_string && !arg.empty())
            fault(object.path, where, class_name + "." + method + " takes no argument, but the handler gives one");
        if (m->takes_int && !parse_int_argument(arg))
            fault(object.path, where,
                  class_name + "." + method + " takes a whole number, but the handler gives " + in_quotes(arg));
        const ObjectDescription* target = scene_->find(path);
        if (!target) {
            fault(object.path, where, "no object at path " + in_quotes(path));
            continue;
        }
        // Compares class names as written, so a behaviour of a derived class does not count as the
        // named one.
        bool carries = std::any_of(target->components.begin(), target->components.end(), [&](const auto& c) {
            return c.type == "Behaviour" && c.data.value("class", std::string()) == class_name;
        });
        if (!carries)
            fault(object.path, where, "the object " + in_quotes(path) + " has no " + class_name + " behaviour");
    }
}

void SceneCheck::check_behaviour(const ObjectDescription& object, const ComponentDescription& component,
                                 const std::string& kind_item) {
    const json& data = component.data;
    auto class_it = data.find("class");
    if (class_it == data.end() || !class_it->is_string()) {
        fault(object.path, kind_item, "a Behaviour needs a \"class\" string");
        return;
    }
    std::string class_name = class_it->get<std::string>();
    std::string item = "Behaviour " + class_name;
    const ClassInfo* info = registry_.find(class_name);
    if (!info) {
        fault(object.path, item, "unknown behaviour class " + in_quotes(class_name));
        return;
    }
    // Used when "fields" is absent or not an object, so the loops below still run and report the
    // required fields as not set.
    static const json no_fields = json::object();
    const json* fields = &no_fields;
    for (const auto& [key, value] : data.items()) {
        if (key == "type" || key == "class") continue;
        if (key == "enabled") {
            if (!value.is_boolean())
                fault(object.path, item + ".enabled", "expected true or false, got " + json_kind(value));
        } else if (key == "fields") {
            if (value.is_object())
                fields = &value;
            else
                fault(object.path, item + ".fields", "expected an object of field values, got " + json_kind(value));
        } else {
            fault(object.path, item + "." + key, "not a key of Behaviour (class, enabled, fields)");
        }
    }
    for (const auto& [name, value] : fields->items()) {
        const FieldInfo* field = info->find_field(name);
        if (!field) {
            fault(object.path, item + ", field " + in_quotes(name), class_name + " has no such field");
            continue;
        }
        check_field(object, item + ", field " + in_quotes(name), *field, value);
    }
    // The loop above saw the fields the file gives; this one finds those it leaves out. null
    // counts as left out, and optional fields are skipped.
    for (const auto& field : info->fields) {
        if (field.optional) continue;
        auto it = fields->find(field.name);
        if (it == fields->end() || it->is_null())
            fault(object.path, item + ", field " + in_quotes(field.name),
                  "not set (expected " + std::string(field_kind_name(field.type)) + ")");
    }
    // Needs come after the fields: check_need says nothing about an unset field or an unknown path
    // and relies on the checks above for those.
    for (const auto& need : info->needs) check_need(object, item, *info, *fields, need);
}

// The counterpart of set_field in the scene builder: a value that passes here must be readable
// there, since the builder calls get() without testing the type first.
void SceneCheck::check_field(const ObjectDescription& object, const std::string& item, const FieldInfo& field,
                             const json& value) {
    if (value.is_null()) return;  // unset: a fault only for non-optional fields, reported once
    auto wrong = [&] {
        fault(object.path, item, "expected " + std::string(field_kind_name(field.type)) + ", got " + json_kind(value));
    };
    // The path must be a string, name an object in this scene and, when test is given, lead to an
    // object with a matching component. Object fields pass a null test and stop after the second
    // step.
    auto object_with = [&](const json& path, const char* component_name,
                           const std::function<bool(const Component&)>& test) {
        if (!path.is_string()) {
            wrong();
            return;
        }
        const ObjectDescription* target = scene_->find(path.get<std::string>());
        if (!target)
            fault(object.path, item, "no object at path " + in_quotes(path.get<std::string>()));
        else if (test && !has_component(*target, test))
            fault(object.path, item, "the object " + in_quotes(path.get<std::string>()) + " has no " + component_name);
    };
    switch (field.type) {
        case FieldType::Bool:
            if (!value.is_boolean()) wrong();
            break;
        case FieldType::Int:
            if (!whole_int32(value)) wrong();
            break;
        case FieldType::Float:
            if (!value.is_number())
                wrong();
            else if (!in_range(value, Range::Any))
                fault(object.path, item, "expected a number " + range_words(Range::Any) + ", got " + value.dump());
            break;
        case FieldType::String:
            if (!value.is_string()) wrong();
            break;
        case FieldType::Object:
            object_with(value, "", nullptr);
            break;
        case FieldType::Image:
            // dynamic_cast on the prototype also accepts classes derived from Image.
            object_with(value, "Image", [](const Component& c) { return dynamic_cast<const Image*>(&c) != nullptr; });
            break;
        case FieldType::Text:
            object_with(value, "Text", [](const Component& c) { return dynamic_cast<const Text*>(&c) != nullptr; });
            break;
        case FieldType::Camera:
            object_with(value, "Camera", [](const Component& c) { return dynamic_cast<const Camera*>(&c) != nullptr; });
            break;
        case FieldType::ObjectList:
        case FieldType::MaterialList: {
            // Both kinds of list share the array test and the length test. A null entry is a
            // fault, though a null list was let through above as unset.
            if (!value.is_array()) {
                wrong();
                break;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                std::string entry_item = item + "[" + std::to_string(i) + "]";
                if (field.type == FieldType::MaterialList) {
                    if (auto p = asset_fault("material", value[i]); !p.empty()) fault(object.path, entry_item, p);
                } else if (!value[i].is_string()) {
                    fault(object.path, entry_item, "expected an object path, got " + json_kind(value[i]));
                } else if (!scene_->find(value[i].get<std::string>())) {
                    fault(object.path, entry_item, "no object at path " + in_quotes(value[i].get<std::string>()));
                }
            }
            // min_length is optional; without it the class asks for no length. With 3 wanted and 2
            // given, the message reads "the list has 2 entries; the class uses 3". Longer lists
            // pass.
            if (const int uses = field.min_length ? field.min_length() : 0; static_cast<int>(value.size()) < uses)
                fault(object.path, item,
                      "the list has " + std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries") +
                          "; the class uses " + std::to_string(uses));
            break;
        }
        case FieldType::AudioClip:
            if (auto p = asset_fault("sound", value); !p.empty()) fault(object.path, item, p);
            break;
        case FieldType::Material:
            if (auto p = asset_fault("material", value); !p.empty()) fault(object.path, item, p);
            break;
        case FieldType::Mesh:
            if (auto p = asset_fault("mesh", value); !p.empty()) fault(object.path, item, p);
            break;
        case FieldType::Sprite:
            if (auto p = asset_fault("sprite", value); !p.empty()) fault(object.path, item, p);
            break;
    }
}

// Follows a need in three stages: collect the starting objects in at, replace them step by step
// with their children, then test the objects reached. A missing list entry or child is a fault
// here, while a bad path in a field is left to check_field.
void SceneCheck::check_need(const ObjectDescription& object, const std::string& behaviour_item, const ClassInfo& info,
                            const json& fields, const Need& need) {
    std::string item = behaviour_item;
    // Where the need starts: the behaviour's own object, or the object(s) a field names.
    std::vector<const ObjectDescription*> at;
    if (need.base() == Need::Base::Self) {
        at.push_back(&object);
    } else {
        const FieldInfo* field = info.find_field(need.field());
        std::string field_item = item + ", field " + in_quotes(need.field());
        if (!field) {
            fault(object.path, item,
                  info.name + " declares a need on field " + in_quotes(need.field()) + ", which it does not list");
            return;
        }
        auto it = fields.find(need.field());
        if (it == fields.end() || it->is_null()) return;  // unset: reported on its own
        // A bad path gives null and no fault, because check_field has already reported it.
        auto resolve = [&](const json& path) -> const ObjectDescription* {
            return path.is_string() ? scene_->find(path.get<std::string>()) : nullptr;
        };
        if (field->type == FieldType::ObjectList) {
            if (!it->is_array()) return;
            int size = static_cast<int>(it->size());
            int first = need.entry_first();
            // A negative count means up to the end of the list: first 1 and count -1 on 4 entries
            // cover entries 1, 2 and 3.
            int count = need.entry_count() < 0 ? size - first : need.entry_count();
            for (int i = first; i < first + count; ++i) {
                // The first missing entry ends the loop, so a short list gives one fault per need:
                // first 0 and count 5 on 3 entries reports entry 3 and not entry 4.
                if (i >= size) {
                    fault(
                        object.path, field_item,
                        "needs entry " + std::to_string(i) + " but the list has " + std::to_string(size) + " entries");
                    break;
                }
                if (const auto* o = resolve((*it)[static_cast<std::size_t>(i)])) at.push_back(o);
            }
        } else if (const auto* o = resolve(*it)) {
            at.push_back(o);
        }
        item = field_item;
    }
    // Each step fans out over the whole set: with 2 objects in at, a step with first 0 and count 2
    // leaves 4, children 0 and 1 of both. A missing child is reported and left out while the
    // others go on.
    for (const auto& step : need.steps()) {
        std::vector<const ObjectDescription*> next;
        for (const auto* o : at) {
            for (int i = step.first; i < step.first + step.count; ++i) {
                if (i < 0 || i >= static_cast<int>(o->children.size())) {
                    fault(object.path, item,
                          "needs child " + std::to_string(i) + " of " + in_quotes(o->path) + ", which has " +
                              std::to_string(o->children.size()) + " children");
                    continue;
                }
                next.push_back(&o->children[static_cast<std::size_t>(i)]);
            }
        }
        at = std::move(next);
    }
    for (const auto* o : at) {
        switch (need.what()) {
            case Need::What::Exists:
                break;
            case Need::What::Component:
                if (!has_component(*o, [&need](const Component& c) { return need.is_kind(c); }))
                    fault(object.path, item,
                          "needs the component " + short_type(need.name()) + " on " + in_quotes(o->path));
                break;
            case Need::What::Clip:
            case Need::What::Parameter: {
                bool clip = need.what() == Need::What::Clip;
                const char* type = clip ? "Animation" : "Animator";
                // Two flags because the messages differ: has_kind false means the component is
                // absent, found false that it lacks the name. With several components of the type,
                // one that has the name is enough.
                bool found = false, has_kind = false;
                for (const auto& c : o->components) {
                    if (c.type != type) continue;
                    has_kind = true;
                    const json* list = c.data.contains(clip ? "clips" : "parameters")
                                           ? &c.data[clip ? "clips" : "parameters"]
                                           : nullptr;
                    if (!list) continue;
                    if (clip && list->is_array())
                        found = found || std::find(list->begin(), list->end(), json(need.name())) != list->end();
                    if (!clip && list->is_object()) found = found || list->contains(need.name());
                }
                if (!has_kind)
                    fault(object.path, item,
                          std::string("needs the component ") + type + " on " + in_quotes(o->path) + " with the " +
                              (clip ? "clip " : "parameter ") + in_quotes(need.name()));
                else if (!found)
                    fault(object.path, item,
                          std::string("the ") + type + " on " + in_quotes(o->path) + " lacks the " +
                              (clip ? "clip " : "parameter ") + in_quotes(need.name()));
                break;
            }
        }
    }
}

// Gives an instance made from the class alone, not filled from the component's data, for type
// questions such as dynamic_cast and is_kind, which need a real C++ object. prototypes_ owns it,
// so callers must not delete it. Null means an unknown type or class.
const Component* SceneCheck::prototype(const ComponentDescription& component) const {
    std::string key = component.type;
    std::function<std::unique_ptr<Component>()> make;
    if (component.type == "Behaviour") {
        std::string class_name = component.data.value("class", std::string());
        const ClassInfo* info = registry_.find(class_name);
        if (!info) return nullptr;
        // Without the class name in the key, the behaviours would share one cached prototype, that
        // of whichever class came first.
        key += ":" + class_name;
        make = [info] { return std::unique_ptr<Component>(info->create()); };
    } else if (const ComponentKind* kind = find_component_kind(component.type)) {
        make = kind->prototype;
    } else {
        return nullptr;
    }
    auto it = prototypes_.find(key);
    // make runs on a miss only. The pointer returned stays good when more prototypes are added,
    // since the map holds owning pointers and not the components themselves.
    if (it == prototypes_.end()) it = prototypes_.emplace(key, make()).first;
    return it->second.get();
}

// Components without a prototype are skipped, since their unknown type or class is reported where
// they are checked themselves. An object with no components gives false.
bool SceneCheck::has_component(const ObjectDescription& object,
                               const std::function<bool(const Component&)>& test) const {
    for (const auto& c : object.components)
        if (const Component* p = prototype(c); p && test(*p)) return true;
    return false;
}

}  // namespace sr
