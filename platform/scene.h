#pragma once
// Scene objects, components and behaviours.
//
// A scene is a tree of GameObjects. Each has a name, a tag, an active flag, a transform
// (position and rotation, relative to its parent) and components. Components are engine
// types (audio source, image, rigid body ...) and behaviours: the game logic's classes,
// derived from Behaviour, which describe their editor fields and callable methods once in a
// static describe() (reflection.h).
//
// Hooks run on the main thread, one at a time, in the order of the frame loop:
//   on_create   when the object is first active in a loaded scene (all creations of a scene
//               come before any start); inside add_component when added at run time to an
//               active object outside a scene build
//   on_start    once, before the first frame or fixed step of the behaviour
//   on_update / on_fixed_update   for enabled behaviours on active objects
//   on_trigger_enter / on_trigger_stay / on_collision_enter   on the behaviours of both
//               objects involved, given the other side's collider
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/timing.h"

namespace sr {

class Collider;
class Camera;
class ClassInfo;
class Behaviour;

namespace detail {
// The hooks a behaviour class overrides, so the engine visits only the behaviours with
// something to do in each pass (a hook left at its default does nothing).
enum HookBits : std::uint8_t {
    hook_update = 1,
    hook_fixed_update = 2,
    hook_trigger_enter = 4,
    hook_trigger_stay = 8,
    hook_collision_enter = 16,
    every_hook = 31,
};
template <class T>
std::uint8_t own_hooks();
}  // namespace detail

class Component {
public:
    virtual ~Component() = default;
    Ref<GameObject> game_object() const { return Ref<GameObject>(owner_, 0); }
    // The owning object; an engine error before the component is attached (an object
    // outlives its components, so it is never gone while the component runs).
    GameObject& object() const {
        if (!owner_object_) detail::null_handle(owner_, "sr::GameObject");
        return *owner_object_;
    }
    std::uint32_t component_index() const { return index_; }

private:
    friend class GameObject;
    ObjectId owner_{};
    std::uint32_t index_ = 0;
    GameObject* owner_object_ = nullptr;
};

template <class T>
Ref<T> ref_to(const T& component) {
    return Ref<T>(component.game_object().id(), component.component_index());
}

class GameObject {
public:
    GameObject(ObjectId id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Ref<GameObject> ref() const { return Ref<GameObject>(id_, 0); }
    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    // Path from the scene root, names joined by '/'.
    std::string path() const;

    // Switching on runs the creation hook of behaviours never created; switching off stops
    // the object's routines. Both are traced as "active".
    void set_active(bool active);
    bool active_self() const { return active_; }
    // Kept by the world whenever this object or a parent is switched on or off.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }

    // Transform. World values compose the parent chain; setting them on a body moves the body.
    Vec3 position() const;
    void set_position(Vec3 world);
    Quat rotation() const;
    void set_rotation(Quat world);
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 local);
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat local);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 scale) { local_scale_ = scale; }

    Ref<GameObject> parent() const { return parent_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    // An engine error naming the object and the index when there is no such child.
    Ref<GameObject> child(int index) const;
    // Null when no direct child has that name.
    Ref<GameObject> find_child(std::string_view name) const;
    const std::vector<Ref<GameObject>>& children() const { return children_; }

    // The first component of type T (exact type or derived), or null.
    template <class T>
    Ref<T> get_component() const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return ref_to(*p);
        return nullptr;
    }
    template <class T>
    T* find_component() const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        if constexpr (std::is_base_of_v<Behaviour, T>) set_own_hooks(component, detail::own_hooks<T>());
        attach(std::move(owned));
        return component;
    }

private:
    friend class World;
    void attach(std::unique_ptr<Component> component);  // wires it and runs creation when due
    static void set_own_hooks(Behaviour& behaviour, std::uint8_t hooks);

    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool active_in_hierarchy_ = true;
    std::uint32_t sibling_index_ = 0;      // place among the parent's children (or the roots)
    GameObject* parent_object_ = nullptr;  // the parent outlives its children
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    Ref<GameObject> parent_;
    std::vector<Ref<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

class Behaviour : public Component {
public:
    virtual void on_create() {}
    virtual void on_start() {}
    virtual void on_update() {}
    virtual void on_fixed_update() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_collision_enter(Collider& /*other*/) {}

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);  // traced as "behaviour_enabled"

    // Delayed calls of this behaviour's own listed methods, in scaled game time. A name the
    // class does not list is an engine error at the call. Scheduling a name twice runs it
    // twice; a delay of 0 runs at the next pass over delayed calls. Calls keep running while
    // the object is inactive and lapse with the scene.
    void invoke(std::string_view method, float delay_seconds);
    void invoke_repeating(std::string_view method, float first_delay, float interval);
    void cancel_invoke(std::string_view method);  // every pending and repeating call of the name

    // Starts a routine; its first step runs at once, inside this call.
    void start_routine(Routine routine);
    void stop_all_routines();

    // The registered class name ("LevelManage"); an engine error for a class never registered.
    const std::string& class_name() const;
    // Runs one of the class's listed methods now, as a button would; false, and nothing
    // run, when the class lists no method of that name.
    bool call_method(std::string_view method, const std::string& argument = "");

private:
    friend class World;
    friend class GameObject;
    friend const ClassInfo& class_info_of(const Behaviour& behaviour);
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    std::uint8_t own_hooks_ = detail::every_hook;  // unknown classes are visited for every hook
    const ClassInfo* class_info_ = nullptr;
};

inline void GameObject::set_own_hooks(Behaviour& behaviour, std::uint8_t hooks) { behaviour.own_hooks_ = hooks; }

namespace detail {
// A hook counts as overridden unless it is provably Behaviour's own default: a hook declared
// private in the class cannot be named here and so is visited.
template <class T, class = void>
struct default_update : std::false_type {};
template <class T>
struct default_update<T, std::enable_if_t<std::is_same_v<decltype(&T::on_update), void (Behaviour::*)()>>>
    : std::true_type {};
template <class T, class = void>
struct default_fixed_update : std::false_type {};
template <class T>
struct default_fixed_update<T, std::enable_if_t<std::is_same_v<decltype(&T::on_fixed_update), void (Behaviour::*)()>>>
    : std::true_type {};
template <class T, class = void>
struct default_trigger_enter : std::false_type {};
template <class T>
struct default_trigger_enter<
    T, std::enable_if_t<std::is_same_v<decltype(&T::on_trigger_enter), void (Behaviour::*)(Collider&)>>>
    : std::true_type {};
template <class T, class = void>
struct default_trigger_stay : std::false_type {};
template <class T>
struct default_trigger_stay<
    T, std::enable_if_t<std::is_same_v<decltype(&T::on_trigger_stay), void (Behaviour::*)(Collider&)>>>
    : std::true_type {};
template <class T, class = void>
struct default_collision_enter : std::false_type {};
template <class T>
struct default_collision_enter<
    T, std::enable_if_t<std::is_same_v<decltype(&T::on_collision_enter), void (Behaviour::*)(Collider&)>>>
    : std::true_type {};

template <class T>
std::uint8_t own_hooks() {
    std::uint8_t hooks = 0;
    if (!default_update<T>::value) hooks |= hook_update;
    if (!default_fixed_update<T>::value) hooks |= hook_fixed_update;
    if (!default_trigger_enter<T>::value) hooks |= hook_trigger_enter;
    if (!default_trigger_stay<T>::value) hooks |= hook_trigger_stay;
    if (!default_collision_enter<T>::value) hooks |= hook_collision_enter;
    return hooks;
}
}  // namespace detail

// The first component of type T on an active object of the open scene (scene order: depth
// first, children in order), or null.
namespace detail {
// Calls visit for every component on an active-in-hierarchy object, in scene order, until it returns true.
void visit_active_components(bool (*visit)(Component&, void*), void* context);
}  // namespace detail
template <class T>
Ref<T> find_first_active() {
    Ref<T> found;
    detail::visit_active_components(
        [](Component& c, void* ctx) {
            if (auto* p = dynamic_cast<T*>(&c)) {
                *static_cast<Ref<T>*>(ctx) = ref_to(*p);
                return true;
            }
            return false;
        },
        &found);
    return found;
}

// The active camera tagged "MainCamera", or null.
Ref<Camera> main_camera();
// A new active object at the root of the open scene.
Ref<GameObject> create_object(std::string name);
// The object (a root object) survives scene loads.
void keep_across_loads(Ref<GameObject> object);
// The object and its children go at the end of the frame; traced as "destroyed".
void destroy(Ref<GameObject> object);

}  // namespace sr
