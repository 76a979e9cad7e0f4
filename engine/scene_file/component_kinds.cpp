/*
 * Turns the settings of one JSON component into a live engine component, and supplies the rules by
 * which those settings are checked beforehand. One table, built on first use and then shared,
 * holds for each component type its keys, a maker of detached prototypes and a build function.
 * Callers look a type up by name, test its keys through find_key, and call build with the object,
 * the JSON and a BuildContext. Each build function adds its component first, then reads the
 * settings through a short-lived Data wrapper. The reads trust the shape of the JSON, so the check
 * has to come before the build.
 */
#include "engine/scene_file/component_kinds.h"

#include "engine/assets.h"
#include "engine/components.h"
#include "engine/physics/colliders.h"
#include "engine/vehicle/vehicle_drive.h"

namespace sr {
namespace {

using nlohmann::json;

// Reads a checked component's settings, with the documented default for each absent key.
class Data {
public:
    // Keeps references only, so a Data must not outlive the JSON or the context it was given.
    // Every build function makes one on its stack and drops it on return.
    Data(const json& data, const BuildContext& context) : data_(data), context_(context) {}

    // An explicit null counts as absent, so {"volume": null} gives the same 1.0 as leaving volume
    // out. The other readers ask this first because data_ is const: operator[] on a const json
    // must not be given a key that is missing.
    bool has(const char* key) const { return data_.contains(key) && !data_[key].is_null(); }
    bool boolean(const char* key, bool fallback) const { return has(key) ? data_[key].get<bool>() : fallback; }
    // get<float> also accepts a JSON integer, so 5 and 5.0 read the same. A value that is no
    // number, such as a string, makes it throw instead of giving the fallback.
    float number(const char* key, float fallback) const { return has(key) ? data_[key].get<float>() : fallback; }
    int integer(const char* key, int fallback) const { return has(key) ? data_[key].get<int>() : fallback; }
    std::string string(const char* key, const std::string& fallback = "") const {
        return has(key) ? data_[key].get<std::string>() : fallback;
    }
    // Only the first two elements are read and the length is not tested here; a shorter array must
    // have been turned away before the build.
    std::pair<float, float> vec2(const char* key, std::pair<float, float> fallback) const {
        if (!has(key)) return fallback;
        return {data_[key][0].get<float>(), data_[key][1].get<float>()};
    }
    // Takes no fallback: an absent color is whatever a default-made Color holds. A present one
    // needs all four elements, alpha included, since none is filled in.
    Color color(const char* key) const {
        if (!has(key)) return Color{};
        const json& c = data_[key];
        return Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    }
    UiRect rect(const char* key, UiRect fallback = {}) const {
        if (!has(key)) return fallback;
        const json& r = data_[key];
        return UiRect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    // For an absent or null name the asset readers return an empty handle without asking Assets,
    // so "no sound" never becomes a lookup of an empty name.
    AudioClip sound(const char* key) const { return has(key) ? context_.assets.find_sound(string(key)) : AudioClip{}; }
    Mesh mesh(const char* key) const { return has(key) ? context_.assets.find_mesh(string(key)) : Mesh{}; }
    Sprite sprite(const char* key) const { return has(key) ? context_.assets.find_sprite(string(key)) : Sprite{}; }
    // The path is resolved while the component is being built, through the callback in the
    // context. An absent or null path gives a null Ref and the callback is not called.
    Ref<GameObject> object(const char* key) const { return has(key) ? context_.object_at(string(key)) : nullptr; }
    // Hands out the JSON itself for lists and nested objects. It has no fallback, so call has()
    // with the same key first, as the Animation, Animator and Button builders do.
    const json& raw(const char* key) const { return data_[key]; }

private:
    const json& data_;
    const BuildContext& context_;
};

// Maps a shape name to its enum value by exact, case-sensitive comparison; a name outside the
// table becomes Box. The names must match the choices of the Renderer's "shape" key: one added
// there but not here would pass as a choice and still come out as a box.
Shape shape_of(const std::string& name) {
    static const std::pair<const char*, Shape> shapes[] = {
        {"box", Shape::Box},         {"circle", Shape::Circle}, {"road", Shape::Road}, {"person", Shape::Person},
        {"vehicle", Shape::Vehicle}, {"marker", Shape::Marker}, {"zone", Shape::Zone}};
    for (const auto& [n, s] : shapes)
        if (name == n) return s;
    return Shape::Box;
}

// Gives a function that makes a fresh, default-constructed T on every call, so T needs a default
// constructor. The conversion to unique_ptr<Component> is spelled out because the lambda's return
// type is deduced from it.
template <class T>
std::function<std::unique_ptr<Component>()> prototype_of() {
    return [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
}

// Each entry names its component class twice, in prototype_of and in add_component. The two must
// agree, or the check would question a different type from the one that gets built. The key names
// are repeated as well: a key read by the build function but absent from the entry's list cannot
// be found by find_key.
std::vector<ComponentKind> make_kinds() {
    using K = ValueKind;
    std::vector<ComponentKind> kinds;

    kinds.push_back({"RigidBody",
                     {{"kinematic", K::Bool}},
                     prototype_of<RigidBody>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         o.add_component<RigidBody>().set_kinematic(d.boolean("kinematic", false));
                     }});
    kinds.push_back(
        {"BoxCollider",
         {{"size", K::Vec2, {}, Range::Size}, {"center", K::Vec2, {}, Range::Position}, {"trigger", K::Bool}},
         prototype_of<BoxCollider>(),
         [](GameObject& o, const json& j, const BuildContext& c) {
             Data d(j, c);
             auto& box = o.add_component<BoxCollider>();
             // The pair is [x, z], so "size": [4, 2] gives width 4 and depth 2. With no size the
             // box is 1 by 1, centred on offset 0, 0.
             std::tie(box.width, box.depth) = d.vec2("size", {1.0f, 1.0f});
             std::tie(box.center_x, box.center_z) = d.vec2("center", {0.0f, 0.0f});
             box.set_trigger(d.boolean("trigger", false));
         }});
    kinds.push_back(
        {"CircleCollider",
         {{"radius", K::Number, {}, Range::Size}, {"center", K::Vec2, {}, Range::Position}, {"trigger", K::Bool}},
         prototype_of<CircleCollider>(),
         [](GameObject& o, const json& j, const BuildContext& c) {
             Data d(j, c);
             auto& circle = o.add_component<CircleCollider>();
             // A radius of 0.5 makes the default circle 1 across, the same extent as the default
             // box.
             circle.radius = d.number("radius", 0.5f);
             std::tie(circle.center_x, circle.center_z) = d.vec2("center", {0.0f, 0.0f});
             circle.set_trigger(d.boolean("trigger", false));
         }});
    kinds.push_back({"AudioSource",
                     {{"clip", K::Sound},
                      {"loop", K::Bool},
                      {"play_on_awake", K::Bool},
                      {"volume", K::Number},
                      {"enabled", K::Bool}},
                     prototype_of<AudioSourceImpl>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& source = o.add_component<AudioSourceImpl>();
                         // A source without a clip is still added, holding an empty AudioClip.
                         source.clip = d.sound("clip");
                         source.loop = d.boolean("loop", false);
                         source.play_on_awake = d.boolean("play_on_awake", false);
                         source.volume = d.number("volume", 1.0f);
                         source.set_enabled(d.boolean("enabled", true));
                     }});
    kinds.push_back({"Animation",
                     {{"clips", K::ClipList}},
                     prototype_of<AnimationImpl>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& player = o.add_component<AnimationImpl>();
                         // Each clip is stored under the same name it is looked up by, in the
                         // order of the array. Without the key the player is added with no clips.
                         if (d.has("clips"))
                             for (const auto& name : d.raw("clips"))
                                 player.add_clip(name.get<std::string>(), c.assets.find_clip(name.get<std::string>()));
                     }});
    kinds.push_back({"Animator",
                     {{"parameters", K::Parameters}, {"speed", K::Number}, {"enabled", K::Bool}, {"walk", K::Walk}},
                     prototype_of<AnimatorImpl>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& animator = o.add_component<AnimatorImpl>();
                         // The value beside each name is the parameter's starting state.
                         // nlohmann::json keeps object keys sorted, so {"run": true, "idle":
                         // false} adds idle before run, whatever the order in the file.
                         if (d.has("parameters"))
                             for (const auto& [name, value] : d.raw("parameters").items())
                                 animator.add_parameter(name, value.get<bool>());
                         animator.set_speed(d.number("speed", 1.0f));
                         animator.set_enabled(d.boolean("enabled", true));
                         // has_walk is set by the presence of the key, even when its list of
                         // points is empty. The points key must exist once walk does, while an
                         // absent speed leaves the value the walk was constructed with.
                         if (d.has("walk")) {
                             const json& walk = d.raw("walk");
                             animator.has_walk = true;
                             for (const auto& p : walk["points"])
                                 animator.walk.points.emplace_back(p[0].get<float>(), p[1].get<float>());
                             if (walk.contains("speed")) animator.walk.speed = walk["speed"].get<float>();
                         }
                     }});
    kinds.push_back({"Image",
                     {{"rect", K::Rect},
                      {"color", K::Color},
                      {"fill", K::Number},
                      {"fill_method", K::Choice, {"none", "horizontal", "vertical", "radial"}},
                      {"sprite", K::Sprite},
                      {"shape", K::Choice, {"rect", "round"}}},
                     prototype_of<ImageImpl>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& image = o.add_component<ImageImpl>();
                         // No fallback is passed, so an absent rect becomes a default-made UiRect
                         // and replaces whatever the component started with; Minimap, by contrast,
                         // passes its own rect to keep it.
                         image.rect = d.rect("rect");
                         image.set_color(d.color("color"));
                         image.set_fill_amount(d.number("fill", 1.0f));
                         std::string method = d.string("fill_method", "none");
                         // The chain tests the names in turn: "vertical" fails the first
                         // comparison and stops at the second. Whatever matches none of the three
                         // ends as None, so a new choice in the key list needs a branch here too.
                         image.fill_method = method == "horizontal" ? FillMethod::Horizontal
                                             : method == "vertical" ? FillMethod::Vertical
                                             : method == "radial"   ? FillMethod::Radial
                                                                    : FillMethod::None;
                         image.sprite = d.sprite("sprite");
                         image.shape = d.string("shape", "rect") == "round" ? ImageShape::Round : ImageShape::Rect;
                     }});
    kinds.push_back(
        {"Text",
         {{"rect", K::Rect},
          {"text", K::String},
          {"size", K::Number},
          {"color", K::Color},
          {"align", K::Choice, {"left", "center", "right"}}},
         prototype_of<TextImpl>(),
         [](GameObject& o, const json& j, const BuildContext& c) {
             Data d(j, c);
             auto& text = o.add_component<TextImpl>();
             text.rect = d.rect("rect");
             text.set_text(d.string("text"));
             // This size is a single number, unlike the [x, z] pair that the same key holds for
             // BoxCollider and Renderer.
             text.size = d.number("size", 32.0f);
             text.set_color(d.color("color"));
             std::string align = d.string("align", "left");
             text.align = align == "center" ? TextAlign::Center : align == "right" ? TextAlign::Right : TextAlign::Left;
         }});
    kinds.push_back({"Button",
                     {{"on_click", K::Handlers}},
                     prototype_of<Button>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& button = o.add_component<Button>();
                         // The button has already been added at this point, so one without
                         // on_click still exists on the object and merely has no handlers.
                         if (!d.has("on_click")) return;
                         for (const auto& h : d.raw("on_click")) {
                             Button::Handler handler;
                             // The path is kept next to the object it resolved to. The object,
                             // class and method keys are read without a test and must be present;
                             // arg alone may be left out and is then an empty string.
                             handler.object_path = h["object"].get<std::string>();
                             handler.object = c.object_at(handler.object_path);
                             handler.class_name = h["class"].get<std::string>();
                             handler.method = h["method"].get<std::string>();
                             handler.arg = h.value("arg", std::string());
                             button.on_click.push_back(std::move(handler));
                         }
                     }});
    kinds.push_back({"Camera",
                     {{"main", K::Bool}, {"view", K::Number}, {"internal", K::Bool}},
                     prototype_of<CameraImpl>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& camera = o.add_component<CameraImpl>();
                         camera.main = d.boolean("main", false);
                         camera.view = d.number("view", 40.0f);
                         camera.internal = d.boolean("internal", false);
                     }});
    kinds.push_back({"ChaseCamera",
                     {{"target", K::ObjectPath}, {"distance", K::Number}, {"smoothing", K::Number}},
                     prototype_of<ChaseCameraImpl>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& chase = o.add_component<ChaseCameraImpl>();
                         // An absent or null target passes a null Ref on to set_target, so the
                         // camera can be built with nothing to follow.
                         chase.set_target(d.object("target"));
                         chase.distance = d.number("distance", 0.0f);
                         chase.smoothing = d.number("smoothing", 4.0f);
                     }});
    kinds.push_back({"OnScreenControls",
                     {{"scheme", K::Int}},
                     prototype_of<OnScreenControls>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         o.add_component<OnScreenControls>().set_scheme(d.integer("scheme", 0));
                     }});
    kinds.push_back({"Minimap",
                     {{"target", K::ObjectPath}, {"rect", K::Rect}, {"view", K::Number}},
                     prototype_of<MinimapImpl>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& map = o.add_component<MinimapImpl>();
                         map.set_target(d.object("target"));
                         // The component's own rect serves as the fallback, so its built-in
                         // placement survives when the scene gives none.
                         map.rect = d.rect("rect", map.rect);
                         map.view = d.number("view", 200.0f);
                     }});
    kinds.push_back({"MeshFilter",
                     {{"mesh", K::Mesh}},
                     prototype_of<MeshFilterImpl>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         o.add_component<MeshFilterImpl>().init(d.mesh("mesh"));
                     }});
    kinds.push_back({"Renderer",
                     {{"shape", K::Choice, {"box", "circle", "road", "person", "vehicle", "marker", "zone"}},
                      {"size", K::Vec2, {}, Range::Size},
                      {"color", K::Color},
                      {"layer", K::Int},
                      {"label", K::String},
                      {"sprite", K::Sprite}},
                     prototype_of<Renderer>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& r = o.add_component<Renderer>();
                         r.shape = shape_of(d.string("shape", "box"));
                         // As with BoxCollider, the pair is width then depth, and 1 by 1 is the
                         // default, so a renderer and a box collider that both omit size agree.
                         std::tie(r.width, r.depth) = d.vec2("size", {1.0f, 1.0f});
                         r.color = d.color("color");
                         r.layer = d.integer("layer", 0);
                         r.label = d.string("label");
                         r.sprite = d.sprite("sprite");
                     }});
    kinds.push_back({"VehicleDrive",
                     {{"max_speed", K::Number},
                      {"acceleration", K::Number},
                      {"brake", K::Number},
                      {"turn_rate", K::Number},
                      {"grip", K::Number},
                      {"reverse_speed", K::Number},
                      {"length", K::Number, {}, Range::Size},
                      {"width", K::Number, {}, Range::Size}},
                     prototype_of<VehicleDrive>(),
                     [](GameObject& o, const json& j, const BuildContext& c) {
                         Data d(j, c);
                         auto& v = o.add_component<VehicleDrive>();
                         // Each setting falls back to the value the new component already holds,
                         // so the defaults live in VehicleDrive and not in this table. A scene
                         // that gives only max_speed changes that one field and leaves the other
                         // seven as constructed.
                         v.max_speed = d.number("max_speed", v.max_speed);
                         v.acceleration = d.number("acceleration", v.acceleration);
                         v.brake = d.number("brake", v.brake);
                         v.turn_rate = d.number("turn_rate", v.turn_rate);
                         v.grip = d.number("grip", v.grip);
                         v.reverse_speed = d.number("reverse_speed", v.reverse_speed);
                         v.length = d.number("length", v.length);
                         v.width = d.number("width", v.width);
                     }});
    return kinds;
}

}  // namespace

// Compares the characters, not the pointers, because name is a string_view. Returns null for an
// unknown key; otherwise the pointer leads into this kind's own list and is good only while the
// kind exists.
const KeyRule* ComponentKind::find_key(std::string_view name) const {
    for (const auto& k : keys)
        if (name == k.name) return &k;
    return nullptr;
}

// The table is built on the first call, and the language guarantees that this happens once even if
// threads race to it. It is const and lasts to the end of the program, so pointers into it stay
// valid.
const std::vector<ComponentKind>& component_kinds() {
    static const std::vector<ComponentKind> kinds = make_kinds();
    return kinds;
}

// A linear, case-sensitive search, so "camera" does not find "Camera". Null means the name is not
// in this table, which is also the answer for a behaviour's class name.
const ComponentKind* find_component_kind(std::string_view type) {
    for (const auto& k : component_kinds())
        if (k.type == type) return &k;
    return nullptr;
}

}  // namespace sr
