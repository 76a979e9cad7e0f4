// The platform's scene objects, components and behaviours (platform/scene.h, platform/ref.h).
#include <cmath>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/routine_runner.h"
#include "engine/scheduler.h"
#include "engine/trace.h"
#include "engine/world.h"

namespace sr {

namespace {
// For calls that make no sense without a world. The handle lookups below are noexcept and must
// return null instead, so they ask World::current() themselves.
World& world() {
    World* w = World::current();
    if (!w) throw EngineError("no Engine is running");
    return *w;
}
}  // namespace

// ---- Handles ----

GameObject* detail::resolve_object(ObjectId id) noexcept {
    World* w = World::current();
    return w ? w->get(id) : nullptr;
}

Component* detail::resolve_component(ObjectId id, std::uint32_t index) noexcept {
    World* w = World::current();
    return w ? w->get_component(id, index) : nullptr;
}

// Throws on every path. Generation 0 marks a handle that was never set; any other generation means
// its object is gone, and the message names the last path the world remembers for it.
void detail::null_handle(ObjectId id, std::string_view type_name, const void* handle) {
    if (id.generation == 0)
        throw NullHandleError("null handle: " + std::string(type_name) + " used but never set", handle);
    World* w = World::current();
    std::string path = w ? w->last_known_path(id) : std::string();
    if (path.empty()) path = "<unknown object>";
    throw NullHandleError("null handle: " + std::string(type_name) + " of '" + path + "' used after it was destroyed",
                          handle);
}

// ---- GameObject ----

GameObject::GameObject(ObjectId id, std::string name) : id_(id), name_(std::move(name)) {}
GameObject::~GameObject() = default;

std::string GameObject::path() const { return world().path_of(*this); }

void GameObject::set_active(bool active) { world().set_active(*this, active); }

namespace {
Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
}  // namespace

// Recurses to the root: the offset is scaled by the parent's local scale, turned by the parent's
// world rotation and added to its world position. With an unturned parent at (10, 0, 0) of scale
// 2, a local (1, 0, 3) comes out at (12, 0, 6). The cost grows with depth, as nothing is cached
// here.
Vec3 GameObject::position() const {
    const GameObject* parent = parent_object_;
    if (!parent) return local_position_;
    return add(parent->position(), parent->rotation().rotate(scaled(local_position_, parent->local_scale_)));
}

Quat GameObject::rotation() const {
    const GameObject* parent = parent_object_;
    if (!parent) return local_rotation_;
    // The order matters: the local rotation applies first, then the parent's.
    return parent->rotation() * local_rotation_;
}

namespace {
void trace_position(World& w, const GameObject& o) {
    // The path and the world position are worked out only when the trace hands back an event, as
    // both climb the hierarchy.
    if (auto ev = w.trace().event(TraceEvent::Position)) {
        Vec3 p = o.position();
        ev.str("path", o.path()).number("x", p.x).number("y", p.y).number("z", p.z);
    }
}
void trace_rotation(World& w, const GameObject& o) {
    if (auto ev = w.trace().event(TraceEvent::Rotation)) {
        Quat q = o.rotation();
        ev.str("path", o.path()).number("x", q.x).number("y", q.y).number("z", q.z).number("w", q.w);
    }
}
}  // namespace

// Takes a world position and passes the current world rotation along unchanged. The pose is
// written before the trace, which reads it back, and the world is told of the move last.
void GameObject::set_position(Vec3 target) {
    World& w = world();
    w.set_pose_from_physics(*this, target, rotation());
    trace_position(w, *this);
    w.logic_moved(*this);
}

void GameObject::set_rotation(Quat target) {
    World& w = world();
    w.set_pose_from_physics(*this, position(), target);
    trace_rotation(w, *this);
    w.logic_moved(*this);
}

// Writes the field directly, without the pose call the world setters use. The trace still reports
// the world position, not the local one.
void GameObject::set_local_position(Vec3 local) {
    World& w = world();
    local_position_ = local;
    trace_position(w, *this);
    w.logic_moved(*this);
}

void GameObject::set_local_rotation(Quat local) {
    World& w = world();
    // Kept at unit length, because position() rotates the children's offsets with it and a longer
    // quaternion would distort them.
    local_rotation_ = local.normalized();
    trace_rotation(w, *this);
    w.logic_moved(*this);
}

// An index out of range is an error here, whereas find_child answers a missing name with a null
// handle.
Ref<GameObject> GameObject::child(int index) const {
    if (index < 0 || index >= child_count())
        throw EngineError("child " + std::to_string(index) + " of '" + path() + "': it has " +
                          std::to_string(child_count()) + " children");
    return children_[static_cast<std::size_t>(index)];
}

// Looks at direct children only and returns the first match. A child whose handle no longer
// resolves is passed over.
Ref<GameObject> GameObject::find_child(std::string_view child_name) const {
    for (const auto& c : children_)
        if (GameObject* o = c.get(); o && o->name_ == child_name) return c;
    return nullptr;
}

// The owner id, index and back pointer are filled in before the world takes the component over.
// The index is the number of components already held, so the first gets 0; together with the
// object id it is what resolve_component looks up.
void GameObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = id_;
    component->index_ = static_cast<std::uint32_t>(components_.size());
    component->owner_object_ = this;
    world().attach(*this, std::move(component));
}

// ---- Behaviour ----

void Behaviour::set_enabled(bool enabled) {
    enabled_ = enabled;
    if (auto ev = world().trace().event(TraceEvent::BehaviourEnabled))
        ev.str("path", object().path())
            .str("class", class_info_ ? class_info_->name : typeid(*this).name())
            .boolean("value", enabled);
}

// The strict way to the class info: class_name and call_method go through it and throw for an
// unregistered class, while set_enabled falls back to the compiler's type name.
const ClassInfo& class_info_of(const Behaviour& behaviour) {
    if (!behaviour.class_info_)
        throw EngineError(std::string("behaviour ") + std::string(typeid(behaviour).name()) + " on '" +
                          behaviour.object().path() + "' is of a class the registry does not hold");
    return *behaviour.class_info_;
}

const std::string& Behaviour::class_name() const { return class_info_of(*this).name; }

// False means only that the class lists no such method. Nothing is caught here, so an exception
// that leaves the method reaches the caller.
bool Behaviour::call_method(std::string_view method, const std::string& argument) {
    const MethodInfo* listed = class_info_of(*this).find_method(method);
    if (!listed) return false;
    listed->call(*this, argument);
    return true;
}

void Behaviour::invoke(std::string_view method, float delay_seconds) {
    Engine& e = Engine::current();
    // The -1 stands where a repeating call passes its interval. invoke_repeating accepts only
    // intervals above 0, so the two cannot be confused.
    e.scheduler().schedule(*this, method, detail::game_time_ns() + seconds_to_ns(delay_seconds), -1);
}

void Behaviour::invoke_repeating(std::string_view method, float first_delay, float interval) {
    std::int64_t interval_ns = seconds_to_ns(interval);
    // Tested after the conversion, so a positive interval that comes out as 0 nanoseconds is
    // refused too.
    if (interval_ns <= 0)
        throw EngineError("invoke_repeating " + std::string(method) + " on '" + object().path() +
                          "': the interval must be more than 0");
    Engine::current().scheduler().schedule(*this, method, detail::game_time_ns() + seconds_to_ns(first_delay),
                                           interval_ns);
}

void Behaviour::cancel_invoke(std::string_view method) { Engine::current().scheduler().cancel(*this, method); }

void Behaviour::start_routine(Routine routine) { Engine::current().routines().start(*this, std::move(routine)); }

void Behaviour::stop_all_routines() { Engine::current().routines().stop_behaviour(*this); }

// ---- Scene queries ----

void detail::visit_active_components(bool (*visit)(Component&, void*), void* context) {
    // A true from the callback ends this object's loop and is handed on to the world's walk as the
    // answer for the object.
    world().visit_active([&](GameObject& o) {
        // The size is read again on each turn and no iterator is held across the callback.
        for (std::size_t i = 0; i < o.components().size(); ++i)
            if (visit(*o.components()[i], context)) return true;
        return false;
    });
}

// Takes the first camera on an active object, in the world's visiting order, that is tagged
// MainCamera or flagged main. A camera with neither mark is not used as a substitute, so the
// result can be null.
Ref<Camera> main_camera() {
    Ref<Camera> found;
    world().visit_active([&](GameObject& o) {
        for (const auto& c : o.components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (!cam) continue;
            auto* impl = dynamic_cast<CameraImpl*>(cam);
            if (o.compare_tag("MainCamera") || (impl && impl->main)) {
                found = ref_to(*cam);
                return true;
            }
        }
        return false;
    });
    return found;
}

Ref<GameObject> create_object(std::string name) { return world().create_object(std::move(name)); }
void keep_across_loads(Ref<GameObject> object) { world().keep_across_loads(object); }
void destroy(Ref<GameObject> object) { world().destroy(object); }

}  // namespace sr
