#pragma once
// The world: every object of the open scene and of the objects kept across loads.
//
// Objects live in a slot map; a Ref names a slot and a generation, and generations come from
// one counter for the whole process, so a Ref kept from an earlier Engine (or a destroyed
// object) resolves to null and never to a newer object. The world also keeps the lifecycle
// bookkeeping (creation, start), scene order, and the safe way to run a behaviour's code:
// a LogicError or EngineError thrown by a hook becomes an "error" trace event and the frame
// goes on.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/behaviour_registry.h"
#include "platform/scene.h"

namespace sr {

class Trace;
class Collider;

// What a system that keeps its own lists of components hears from the world, so it changes
// only the entries of what changed instead of walking the scene.
class WorldListener {
public:
    virtual ~WorldListener() = default;
    // A component was attached (during a scene build too, before its fields are set).
    virtual void component_added(Component& /*component*/) {}
    // Something the listener reads of the component changed (a body held or freed, a trigger flag).
    virtual void component_changed(Component& /*component*/) {}
    // The object's active-in-hierarchy flag changed; called once per object of the subtree.
    virtual void activity_changed(GameObject& /*object*/) {}
    // The object is about to go, its components with it; called once per object of a removed
    // subtree, parents first.
    virtual void object_removed(GameObject& /*object*/) {}
};

// What a listener makes of a component, remembered per dynamic type so that a scene of
// thousands of components costs one type check each instead of a chain of dynamic casts.
template <class Kind>
class KindCache {
public:
    template <class Classify>
    Kind of(const Component& component, Classify classify) {
        const std::type_info* type = &typeid(component);
        for (const auto& entry : entries_)
            if (entry.first == type) return entry.second;
        Kind kind = classify(component);
        entries_.emplace_back(type, kind);
        return kind;
    }

private:
    std::vector<std::pair<const std::type_info*, Kind>> entries_;
};

class World {
public:
    explicit World(Trace& trace);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the current engine, or nullptr.
    static World* current() noexcept { return current_; }

    // ---- Objects ----
    // A new object under parent (or at the root of the open scene), last in order. Outside a
    // scene build, an active one is ready for add_component at once.
    Ref<GameObject> create_object(std::string name, Ref<GameObject> parent = {}, bool active = true);
    GameObject* get(ObjectId id) const noexcept;
    Component* get_component(ObjectId id, std::uint32_t index) const noexcept;
    // The path the object had, even after it was destroyed (while its slot is not reused).
    std::string last_known_path(ObjectId id) const;
    // The object and its children go at the end of the frame (flush_destroyed); traced "destroyed".
    void destroy(Ref<GameObject> object);
    // Keeps a root object (and its children) when the scene is replaced.
    void keep_across_loads(Ref<GameObject> object);
    bool kept_across_loads(ObjectId id) const;

    const std::vector<Ref<GameObject>>& roots() const { return roots_; }
    // By path from the root ("Canvas/Pause/Resume"), or null.
    Ref<GameObject> find(std::string_view path) const;
    // By path below an object ("" is the object itself), or null.
    Ref<GameObject> find_below(const GameObject& from, std::string_view path) const;
    // Names from the scene root joined by '/'.
    std::string path_of(const GameObject& object) const;

    // ---- Scene order (depth first, children in order) ----
    // Every live object.
    void for_each_object(const std::function<void(GameObject&)>& visit) const;
    // Objects active in the hierarchy (an inactive object hides its subtree); stops when visit returns true.
    void visit_active(const std::function<bool(GameObject&)>& visit) const;
    // Every component of type T (exact or derived) on an active object.
    template <class T, class F>
    void for_each_active(F&& visit) const {
        visit_active([&](GameObject& o) {
            for (const auto& c : o.components())
                if (auto* p = dynamic_cast<T*>(c.get())) visit(*p);
            return false;
        });
    }
    // Whether a comes before b in scene order (a parent before its children, siblings in order).
    static bool scene_before(const GameObject& a, const GameObject& b);
    // The same for components: by object, then by place on the object.
    static bool scene_before(const Component& a, const Component& b);
    // Puts a component into a list kept in scene order (at the end, the common case, is cheap).
    template <class T>
    static void insert_in_scene_order(std::vector<T*>& list, T* component) {
        auto before = [](const T* x, const T* y) { return scene_before(*x, *y); };
        if (list.empty() || before(list.back(), component))
            list.push_back(component);
        else
            list.insert(std::upper_bound(list.begin(), list.end(), component, before), component);
    }
    // Systems that keep lists of components; a listener must outlive the world or remove itself.
    void add_listener(WorldListener* listener);
    void component_changed(Component& component) {
        for (WorldListener* l : listeners_) l->component_changed(component);
    }
    void remove_listener(WorldListener* listener);

    // ---- Scene building ----
    // While building, creation hooks wait and effects are not traced; end_build runs the
    // creation hooks of every active object in scene order (after opened, when given: the
    // scene's own announcement comes before what its behaviours do).
    void begin_build();
    void end_build(const std::function<void()>& opened = {});
    // Throws the half-built objects away (a builder failed).
    void abandon_build();
    bool building() const { return building_ > 0; }

    // ---- Behaviours ----
    // Adds a behaviour of a registered class (the scene loader's way; set its fields before
    // the build ends).
    Behaviour& add_behaviour(GameObject& object, const ClassInfo& info);
    // Where a piece of the logic's code runs, named at the head of its errors:
    //   "Canvas/Pause: PauseButton.on_update: field `Panel`: null handle: ..."
    //   "Canvas/Pause: PauseButton.Message_ok (delayed call): ..."
    struct CallSite {
        Behaviour* behaviour = nullptr;  // none: the engine's own work (an animation clip)
        std::string_view name;           // the hook or method; empty for a routine
        std::string_view kind;           // "" for a hook, else "delayed call", "button Canvas/Ok", ...

        static CallSite hook(Behaviour* b, std::string_view hook_name) { return CallSite{b, hook_name, {}}; }
        static CallSite call(Behaviour* b, std::string_view method, std::string_view how) {
            return CallSite{b, method, how};
        }
        static CallSite routine(Behaviour* b) { return CallSite{b, {}, {}}; }
        static CallSite engine() { return CallSite{}; }
    };
    // Runs code of the logic; a LogicError or EngineError becomes an "error" event, its text
    // prefixed with the site. False when it threw.
    bool run_safely(const std::function<void()>& code, const CallSite& site);
    void report_error(std::string_view text);
    // The head of an error's text at the site: path, class, hook or call, and the field when
    // the error is a null handle read through one of the behaviour's listed fields.
    std::string error_context(const CallSite& site, const void* null_handle) const;
    // Creation hooks of not yet created behaviours on the object's active subtree.
    void create_subtree(GameObject& object);
    // Start hooks of every behaviour created but not started (enabled, on an active object).
    void run_starts();
    // The fixed-step or frame hook of every enabled, started behaviour on an active object
    // whose class overrides it, in scene order (a snapshot: ones added during the pass wait
    // for the next).
    void run_fixed_updates();
    void run_updates();

    // Trigger and collision hooks on every enabled, started behaviour of the object.
    void dispatch_trigger_enter(GameObject& object, Collider& other);
    void dispatch_trigger_stay(GameObject& object, Collider& other);
    void dispatch_collision_enter(GameObject& object, Collider& other);

    // ---- Transforms ----
    // Physics moving an object: no trace, no pose listeners.
    void set_pose_from_physics(GameObject& object, Vec3 world_position, Quat world_rotation);
    // The engine's own components moving an object in its parent's space: no trace, no listeners.
    void set_local_pose(GameObject& object, Vec3 local_position, Quat local_rotation);
    void set_local_scale(GameObject& object, Vec3 scale) { object.local_scale_ = scale; }
    // Called when the logic sets an object's position or rotation (physics teleports its body).
    void add_pose_listener(std::function<void(GameObject&)> listener);
    // Tells the pose listeners that something other than physics moved the object (an animation).
    void notify_moved(GameObject& object) { logic_moved(object); }
    // Switches an object on or off as an animation does: creation and routines as usual, no trace.
    void set_active_untraced(GameObject& object, bool active) { set_active(object, active, false); }
    // Called for each object that stops being active in the hierarchy or is destroyed.
    void add_deactivate_listener(std::function<void(GameObject&)> listener);

    // ---- End of frame and scene change ----
    // Removes the objects destroyed this frame.
    void flush_destroyed();
    // Removes every root not kept across loads (the scene is being replaced); not traced.
    void clear_scene();

    Trace& trace() { return trace_; }

private:
    friend class GameObject;
    friend class Behaviour;
    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 0;
        std::string last_path;
        bool destroy_pending = false;
        bool kept = false;
    };
    Slot* slot_of(ObjectId id) const noexcept;
    void attach(GameObject& object, std::unique_ptr<Component> component);
    void set_active(GameObject& object, bool active, bool traced = true);
    void logic_moved(GameObject& object);
    void deactivated(GameObject& object);
    void remove_now(ObjectId id);
    void visit_from(const GameObject& object, const std::function<void(GameObject&)>& visit) const;
    bool visit_active_from(GameObject& object, const std::function<bool(GameObject&)>& visit) const;
    template <class Hook>
    void call_hooks(GameObject& object, std::uint8_t hook_bit, std::string_view hook_name, Hook hook);
    void run_hook_list(const std::vector<Behaviour*>& list, void (Behaviour::*hook)(), std::string_view hook_name);
    void behaviour_added(Behaviour& behaviour);
    void behaviour_removed(Behaviour& behaviour);
    void set_subtree_activity(GameObject& object, bool active);

    static World* current_;
    Trace& trace_;
    World* previous_;  // the world that was current before this one
    mutable std::vector<Slot> slots_;
    std::deque<std::uint32_t> free_slots_;  // oldest first, so a dead slot keeps its last path a while
    std::vector<Ref<GameObject>> roots_;
    std::vector<ObjectId> destroy_queue_;
    std::vector<Ref<Behaviour>> pending_starts_;
    std::vector<Ref<Behaviour>> still_waiting_;  // scratch of run_starts
    // The behaviours whose class overrides the frame or the fixed-step hook, in scene order.
    std::vector<Behaviour*> update_hooks_;
    std::vector<Behaviour*> fixed_update_hooks_;
    std::vector<Behaviour*> pass_;            // the snapshot of the pass running
    std::vector<Behaviour*> dispatch_stack_;  // the behaviours a trigger or collision goes to
    std::vector<GameObject*> switched_;       // objects whose activity just changed
    std::vector<WorldListener*> listeners_;
    int building_ = 0;
    std::vector<ObjectId> built_objects_;
    std::vector<std::function<void(GameObject&)>> pose_listeners_;
    std::vector<std::function<void(GameObject&)>> deactivate_listeners_;
};

}  // namespace sr
