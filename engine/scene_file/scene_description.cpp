/*
 * Turns a parsed JSON document into a tree of object descriptions and notes what is wrong with it
 * as a list of faults instead of stopping at the first one. read_scene handles the top-level keys
 * and passes the object array to a Reader, which recurses from list to object to child list,
 * building each object's path from its parent's on the way down. A refused value leaves its field
 * untouched and a refused node is dropped, so a partly filled scene can come back. Lookup and
 * counting later walk the same tree by recursion.
 */
#include "engine/scene_file/scene_description.h"

#include <cmath>
#include <set>

#include "engine/scene_file/content_limits.h"
#include "engine/scene_file/json_file.h"

namespace sr {
namespace {

using nlohmann::json;

// Holds references to the file name and the fault list, so it must not outlive either; read_scene
// keeps it as a local for one document.
class Reader {
public:
    Reader(const std::string& file, std::vector<SceneFault>& faults) : file_(file), faults_(faults) {}

    void fault(const std::string& path, const std::string& item, const std::string& message) {
        faults_.push_back({.file = file_, .object_path = path, .item = item, .message = message});
    }

    // Numbers beyond limit are refused before they are narrowed to float (3.5e38 would turn infinite).
    bool read_floats(const json& v, std::size_t count, float* out, double limit = content_limits::max_magnitude) {
        // The length must match exactly, so a fourth number in a position is refused, not ignored.
        if (!v.is_array() || v.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            auto f = content_limits::bounded_float(v[i], limit);
            if (!f) return false;
            // Written as it goes: on failure the first slots may already be overwritten, so
            // callers use out only after true.
            out[i] = *f;
        }
        return true;
    }

    // depth_ counts the lists now open. The root list enters at 0, so objects 100 levels deep are
    // still read; a non-empty list below them enters at 100 and is refused, while an empty one
    // passes.
    void read_objects(const json& list, const std::string& parent_path, std::vector<ObjectDescription>& out) {
        // Reading, checking and building walk the tree recursively; a hostile file nested
        // thousands deep would overflow the stack long before any real scene comes close.
        if (depth_ == max_depth && !list.empty()) {
            fault(parent_path, "children", "objects nest deeper than " + std::to_string(max_depth) + " levels");
            return;
        }
        ++depth_;
        read_list(list, parent_path, out);
        --depth_;
    }

    void read_list(const json& list, const std::string& parent_path, std::vector<ObjectDescription>& out) {
        // Local to one list, so names need to be unique only among siblings; two parents may each
        // have a "Door".
        std::set<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& node = list[i];
            // Stands in for the path until the name is known to be usable: the second child of
            // "Room" is reported as "Room/children[1]", the first root as "objects[0]".
            std::string where = parent_path.empty() ? "objects[" + std::to_string(i) + "]"
                                                    : parent_path + "/children[" + std::to_string(i) + "]";
            if (!node.is_object()) {
                fault(where, "", "an object must be a JSON object, not " + json_kind(node));
                // Skipping a node skips its whole subtree, so faults inside it are not reported in
                // this run.
                continue;
            }
            ObjectDescription obj;
            auto name = node.find("name");
            if (name == node.end() || !name->is_string() || name->get<std::string>().empty()) {
                fault(where, "name", "every object needs a non-empty name");
                continue;
            }
            obj.name = name->get<std::string>();
            // find_in splits paths at every '/', so an object with one in its name could never be
            // found.
            if (obj.name.find('/') != std::string::npos) {
                fault(where, "name", "\"" + obj.name + "\" contains '/', which separates path names");
                continue;
            }
            // Must be set before read_object, which uses it in its faults and as the parent path
            // of the children.
            obj.path = parent_path.empty() ? obj.name : parent_path + "/" + obj.name;
            // A duplicate is reported but still read and kept, so its own faults show up too.
            if (!names.insert(obj.name).second)
                fault(obj.path, "name", "two siblings are named \"" + obj.name + "\"; paths must be unique");
            read_object(node, obj);
            out.push_back(std::move(obj));
        }
    }

    // Keys that are absent or refused leave the defaults of ObjectDescription in place, and
    // reading goes on with the next key.
    void read_object(const json& node, ObjectDescription& obj) {
        for (const auto& [key, value] : node.items()) {
            if (key == "name") continue;
            if (key == "tag") {
                if (value.is_string())
                    obj.tag = value.get<std::string>();
                else
                    fault(obj.path, "tag", "expected a string, got " + json_kind(value));
            } else if (key == "active") {
                if (value.is_boolean())
                    obj.active = value.get<bool>();
                else
                    fault(obj.path, "active", "expected a bool, got " + json_kind(value));
            } else if (key == "position") {
                float p[3];
                if (read_floats(value, 3, p, content_limits::max_position))
                    obj.position = {p[0], p[1], p[2]};
                else
                    fault(obj.path, "position",
                          "expected [x, y, z], each " + content_limits::range_text(content_limits::max_position) +
                              " metres");
            } else if (key == "scale") {
                float s[3];
                // The zero tests rely on && stopping early: s is filled completely only when
                // read_floats returned true.
                if (read_floats(value, 3, s, content_limits::max_scale) && s[0] != 0 && s[1] != 0 && s[2] != 0)
                    obj.scale = {s[0], s[1], s[2]};
                else
                    fault(
                        obj.path, "scale",
                        "expected [x, y, z], each not 0 and " + content_limits::range_text(content_limits::max_scale));
            } else if (key == "rotation") {
                read_rotation(value, obj);
            } else if (key == "components") {
                if (!value.is_array()) {
                    fault(obj.path, "components", "expected an array, got " + json_kind(value));
                    // Leaves this key only; the outer loop goes on with the object's other keys.
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const json& c = value[i];
                    // Numbered by place in the JSON array. Refused entries are not stored, so
                    // after one of them the index in obj.components is lower than the one named
                    // here.
                    std::string item = "components[" + std::to_string(i) + "]";
                    if (!c.is_object()) {
                        fault(obj.path, item, "a component must be a JSON object, not " + json_kind(c));
                        continue;
                    }
                    auto type = c.find("type");
                    if (type == c.end() || !type->is_string()) {
                        fault(obj.path, item, "a component needs a \"type\" string");
                        continue;
                    }
                    // The whole JSON object goes along, "type" key included, so code that walks
                    // its keys will meet that one as well.
                    obj.components.push_back({type->get<std::string>(), c});
                }
            } else if (key == "children") {
                if (value.is_array())
                    read_objects(value, obj.path, obj.children);
                else
                    fault(obj.path, "children", "expected an array, got " + json_kind(value));
            } else {
                // Matching is exact, so a misspelt key such as "Scale" is reported rather than
                // silently losing its value.
                fault(obj.path, key,
                      "unknown key (an object has name, tag, active, position, rotation, "
                      "scale, components, children)");
            }
        }
    }

    // Tries a plain number, then an array of three, then an object holding only "quat". The shapes
    // exclude each other, so a value fits one form at most, and contains must come before the
    // indexing because a const json may not be indexed by a missing key.
    void read_rotation(const json& value, ObjectDescription& obj) {
        float e[4];
        if (auto yaw = content_limits::bounded_float(value)) {
            obj.rotation = Quat::from_yaw(*yaw);
        } else if (read_floats(value, 3, e)) {
            obj.rotation = Quat::from_euler(e[0], e[1], e[2]);
        } else if (value.is_object() && value.size() == 1 && value.contains("quat") &&
                   read_floats(value["quat"], 4, e)) {
            // Too short a quaternion has no direction left to normalise.
            if (std::fabs(e[0]) + std::fabs(e[1]) + std::fabs(e[2]) + std::fabs(e[3]) < 1e-6f) {
                fault(obj.path, "rotation", "a quaternion of all zeros is no rotation");
                return;
            }
            // Any length above the threshold is accepted and scaled to 1: [0, 0, 0, 2] becomes [0,
            // 0, 0, 1].
            obj.rotation = Quat{e[0], e[1], e[2], e[3]}.normalized();
        } else {
            fault(obj.path, "rotation",
                  "expected a yaw in degrees, [x, y, z] degrees or {\"quat\": [x, y, z, w]}, numbers " +
                      content_limits::range_text(content_limits::max_magnitude));
            return;
        }
        // Reached only when one of the three forms was accepted; both failing branches return
        // first.
        obj.has_rotation = true;
    }

private:
    const std::string& file_;
    std::vector<SceneFault>& faults_;
    static constexpr int max_depth = 100;
    int depth_ = 0;
};

// Matches one name per call: "Room/Door" finds "Room" here, then looks for "Door" among its
// children. It commits to the first sibling with the name and does not try a later duplicate. A
// trailing slash leaves an empty name to look for, which no object read by Reader has.
const ObjectDescription* find_in(const std::vector<ObjectDescription>& list, std::string_view path) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& obj : list) {
        if (obj.name != head) continue;
        if (slash == std::string_view::npos) return &obj;
        return find_in(obj.children, path.substr(slash + 1));
    }
    return nullptr;
}

// Counts this list, then everything below it: two roots, one of them with three childless
// children, give 2 + 3 = 5.
std::size_t count_in(const std::vector<ObjectDescription>& list) {
    std::size_t n = list.size();
    for (const auto& obj : list) n += count_in(obj.children);
    return n;
}

}  // namespace

// The pointer refers into roots, so it is good only while the scene lives and its object lists are
// not changed.
const ObjectDescription* SceneDescription::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return find_in(roots, path);
}

std::size_t SceneDescription::object_count() const { return count_in(roots); }

// Appends to faults without clearing it, and the returned scene does not say whether reading
// failed; the caller must look at the list.
SceneDescription read_scene(const json& document, const std::string& file, const std::string& expected_name,
                            std::vector<SceneFault>& faults) {
    SceneDescription scene;
    scene.file = file;
    Reader reader(file, faults);
    if (!document.is_object()) {
        reader.fault("", "", "a scene file holds a JSON object with \"scene\" and \"objects\"");
        return scene;
    }
    for (const auto& [key, value] : document.items()) {
        if (key == "scene") {
            if (value.is_string() && !value.get<std::string>().empty())
                scene.name = value.get<std::string>();
            else
                reader.fault("", "scene", "expected the scene's name as a non-empty string");
        } else if (key == "objects") {
            if (value.is_array())
                reader.read_objects(value, "", scene.roots);
            else
                reader.fault("", "objects", "expected an array of objects, got " + json_kind(value));
        } else {
            reader.fault("", key, "unknown key (a scene file has \"scene\" and \"objects\")");
        }
    }
    // Only for an absent key; a "scene" of the wrong type or empty was already reported in the
    // loop.
    if (scene.name.empty() && !document.contains("scene")) reader.fault("", "scene", "the scene's name is missing");
    // An empty expected_name turns this comparison off. On a mismatch the name from the file is
    // kept.
    if (!expected_name.empty() && !scene.name.empty() && scene.name != expected_name)
        reader.fault("", "scene",
                     "the file names the scene \"" + scene.name + "\" but is named after \"" + expected_name +
                         "\"; the game loads scenes by file name");
    // Has to follow the two tests above: filled in earlier, the fallback would hide a missing
    // name.
    if (scene.name.empty()) scene.name = expected_name;
    return scene;
}

}  // namespace sr
