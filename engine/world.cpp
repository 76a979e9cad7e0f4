#include "engine/world.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/trace.h"
#include "platform/physics.h"

namespace sr {

World* World::current_ = nullptr;

namespace {
// One counter for the whole process: a Ref from an earlier Engine never matches a new object.
std::uint32_t next_generation = 0;
std::uint32_t new_generation() {
    if (++next_generation == 0) ++next_generation;  // 0 is the null id
    return next_generation;
}
}  // namespace

World::World(Trace& trace) : trace_(trace), previous_(current_) { current_ = this; }

World::~World() {
    // Components may hold Refs; resolve nothing while tearing down.
    if (current_ == this) current_ = nullptr;
    slots_.clear();
    if (current_ == nullptr) current_ = previous_;
}

World::Slot* World::slot_of(ObjectId id) const noexcept {
    if (id.generation == 0 || id.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[id.slot];
    if (s.generation != id.generation) return nullptr;
    return &s;
}

GameObject* World::get(ObjectId id) const noexcept {
    Slot* s = slot_of(id);
    return s ? s->object.get() : nullptr;
}

Component* World::get_component(ObjectId id, std::uint32_t index) const noexcept {
    GameObject* o = get(id);
    if (!o || index >= o->components_.size()) return nullptr;
    return o->components_[index].get();
}

std::string World::last_known_path(ObjectId id) const {
    Slot* s = slot_of(id);
    if (!s) return {};
    return s->object ? path_of(*s->object) : s->last_path;
}

Ref<GameObject> World::create_object(std::string name, Ref<GameObject> parent, bool active) {
    GameObject* parent_object = nullptr;
    if (parent.id().generation != 0) {
        parent_object = parent.get();
        if (!parent_object)
            throw EngineError("create_object '" + name + "': the parent '" + last_known_path(parent.id()) +
                              "' was destroyed");
    }
    std::uint32_t slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.front();
        free_slots_.pop_front();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    ObjectId id{slot, new_generation()};
    Slot& s = slots_[slot];
    s.generation = id.generation;
    s.last_path.clear();
    s.destroy_pending = false;
    s.kept = false;
    s.object = std::make_unique<GameObject>(id, std::move(name));
    GameObject& object = *s.object;
    object.active_ = active;
    if (parent_object) {
        object.parent_ = parent_object->ref();
        parent_object->children_.push_back(object.ref());
    } else {
        roots_.push_back(object.ref());
    }
    if (building()) built_objects_.push_back(id);
    order_changed();
    return object.ref();
}

void World::destroy(Ref<GameObject> object) {
    Slot* s = slot_of(object.id());
    if (!s || !s->object || s->destroy_pending) return;
    s->destroy_pending = true;
    destroy_queue_.push_back(object.id());
    trace_.event("destroyed").str("path", path_of(*s->object));
}

void World::keep_across_loads(Ref<GameObject> object) {
    GameObject* o = object.get();
    if (!o) detail::null_handle(object.id(), "sr::GameObject");
    if (o->parent_.get())
        throw EngineError("keep_across_loads: '" + path_of(*o) + "' is not a root object; only roots survive loads");
    slots_[o->id_.slot].kept = true;
}

bool World::kept_across_loads(ObjectId id) const {
    Slot* s = slot_of(id);
    return s && s->kept;
}

Ref<GameObject> World::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        GameObject* o = r.get();
        if (o && o->name_ == first) {
            if (slash == std::string_view::npos) return r;
            return find_below(*o, path.substr(slash + 1));
        }
    }
    return nullptr;
}

Ref<GameObject> World::find_below(const GameObject& from, std::string_view path) const {
    const GameObject* at = &from;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        Ref<GameObject> next = at->find_child(name);
        if (!next) return nullptr;
        at = next.get();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at->ref();
}

std::string World::path_of(const GameObject& object) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent_.get()) chain.push_back(o);
    std::string path;
    for (std::size_t i = chain.size(); i-- > 0;) {
        path += chain[i]->name_;
        if (i) path += '/';
    }
    return path;
}

std::uint64_t World::next_structure_version() {
    static std::uint64_t last = 0;
    return ++last;
}

void World::visit_from(const GameObject& object, const std::function<void(GameObject&)>& visit) const {
    visit(const_cast<GameObject&>(object));
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        if (GameObject* c = object.children_[i].get()) visit_from(*c, visit);
}

void World::for_each_object(const std::function<void(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (GameObject* o = roots_[i].get()) visit_from(*o, visit);
}

bool World::visit_active_from(GameObject& object, const std::function<bool(GameObject&)>& visit) const {
    if (!object.active_) return false;
    if (visit(object)) return true;
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        if (GameObject* c = object.children_[i].get())
            if (visit_active_from(*c, visit)) return true;
    return false;
}

void World::visit_active(const std::function<bool(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (GameObject* o = roots_[i].get())
            if (visit_active_from(*o, visit)) return;
}

void World::begin_build() {
    if (building_++ == 0) {
        built_objects_.clear();
        trace_.set_muted(true);
    }
}

void World::end_build(const std::function<void()>& opened) {
    if (building_ == 0) return;
    if (--building_ > 0) return;
    trace_.set_muted(false);
    built_objects_.clear();
    if (opened) opened();
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (GameObject* o = roots_[i].get()) create_subtree(*o);
}

void World::abandon_build() {
    std::vector<ObjectId> built = std::move(built_objects_);
    built_objects_.clear();
    building_ = 0;
    trace_.set_muted(false);
    for (auto it = built.rbegin(); it != built.rend(); ++it)
        if (get(*it)) remove_now(*it);
}

Behaviour& World::add_behaviour(GameObject& object, const ClassInfo& info) {
    std::unique_ptr<Behaviour> b = info.create();
    b->class_info_ = &info;
    Behaviour& ref = *b;
    object.attach(std::move(b));
    return ref;
}

void World::report_error(std::string_view text) { trace_.event("error").str("text", text); }

bool World::run_safely(const std::function<void()>& code) {
    try {
        code();
        return true;
    } catch (const LogicError& e) {
        report_error(e.what());
    } catch (const EngineError& e) {
        report_error(e.what());
    }
    return false;
}

void World::attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    object.components_.push_back(std::move(component));
    order_changed();
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    if (!b->class_info_) b->class_info_ = BehaviourRegistry::instance().find(std::type_index(typeid(*b)));
    if (!building() && object.active_in_hierarchy()) {
        b->created_ = true;
        pending_starts_.push_back(ref_to(*b));
        run_safely([b] { b->on_create(); });
    }
}

void World::create_subtree(GameObject& object) {
    if (building() || !object.active_in_hierarchy()) return;
    std::vector<Ref<Behaviour>> due;
    visit_active_from(object, [&](GameObject& o) {
        for (const auto& c : o.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->created_) due.push_back(ref_to(*b));
        return false;
    });
    for (const auto& r : due) {
        Behaviour* b = r.get();
        if (!b || b->created_ || !b->object().active_in_hierarchy()) continue;
        b->created_ = true;
        pending_starts_.push_back(r);
        run_safely([b] { b->on_create(); });
    }
}

void World::run_starts() {
    std::vector<Ref<Behaviour>> waiting;
    for (std::size_t i = 0; i < pending_starts_.size(); ++i) {
        Ref<Behaviour> r = pending_starts_[i];
        Behaviour* b = r.get();
        if (!b || b->started_) continue;
        if (!b->enabled_ || !b->object().active_in_hierarchy()) {
            waiting.push_back(r);
            continue;
        }
        b->started_ = true;
        run_safely([b] { b->on_start(); });
    }
    pending_starts_ = std::move(waiting);
}

void World::for_each_running_behaviour(const std::function<void(Behaviour&)>& visit) {
    if (snapshot_version_ != structure_version_) {
        running_snapshot_.clear();
        for_each_object([&](GameObject& o) {
            for (const auto& c : o.components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) running_snapshot_.push_back(ref_to(*b));
        });
        snapshot_version_ = structure_version_;
    }
    std::vector<Ref<Behaviour>> pass = running_snapshot_;  // hooks may change the world
    for (const auto& r : pass) {
        Behaviour* b = r.get();
        if (!b || !b->enabled_ || !b->started_ || !b->object().active_in_hierarchy()) continue;
        run_safely([&] { visit(*b); });
    }
}

void World::call_hooks(GameObject& object, const std::function<void(Behaviour&)>& hook) {
    std::vector<Ref<Behaviour>> targets;
    for (const auto& c : object.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled_ && b->created_) targets.push_back(ref_to(*b));
    for (const auto& r : targets)
        if (Behaviour* b = r.get()) run_safely([&] { hook(*b); });
}

void World::dispatch_trigger_enter(GameObject& object, Collider& other) {
    call_hooks(object, [&](Behaviour& b) { b.on_trigger_enter(other); });
}
void World::dispatch_trigger_stay(GameObject& object, Collider& other) {
    call_hooks(object, [&](Behaviour& b) { b.on_trigger_stay(other); });
}
void World::dispatch_collision_enter(GameObject& object, Collider& other) {
    call_hooks(object, [&](Behaviour& b) { b.on_collision_enter(other); });
}

void World::set_active(GameObject& object, bool active, bool traced) {
    bool was = object.active_in_hierarchy();
    object.active_ = active;
    if (traced)
        if (auto ev = trace_.event("active")) ev.str("path", path_of(object)).boolean("value", active);
    bool now = object.active_in_hierarchy();
    if (!was && now) create_subtree(object);
    if (was && !now) {
        // Everything below that was showing stops showing.
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            deactivated(o);
            for (std::size_t i = 0; i < o.children_.size(); ++i)
                if (GameObject* c = o.children_[i].get(); c && c->active_) walk(*c);
        };
        walk(object);
    }
}

void World::deactivated(GameObject& object) {
    for (auto& l : deactivate_listeners_) l(object);
}

void World::logic_moved(GameObject& object) {
    for (auto& l : pose_listeners_) l(object);
}

void World::add_pose_listener(std::function<void(GameObject&)> listener) {
    pose_listeners_.push_back(std::move(listener));
}
void World::add_deactivate_listener(std::function<void(GameObject&)> listener) {
    deactivate_listeners_.push_back(std::move(listener));
}

void World::set_pose_from_physics(GameObject& object, Vec3 world_position, Quat world_rotation) {
    GameObject* parent = object.parent_.get();
    if (!parent) {
        object.local_position_ = world_position;
        object.local_rotation_ = world_rotation.normalized();
        return;
    }
    Quat inv = parent->rotation().inverse();
    Vec3 p = parent->position();
    Vec3 d = inv.rotate(Vec3{world_position.x - p.x, world_position.y - p.y, world_position.z - p.z});
    Vec3 s = parent->local_scale_;
    object.local_position_ = Vec3{s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z};
    object.local_rotation_ = (inv * world_rotation).normalized();
}

void World::set_local_pose(GameObject& object, Vec3 local_position, Quat local_rotation) {
    object.local_position_ = local_position;
    object.local_rotation_ = local_rotation.normalized();
}

void World::remove_now(ObjectId id) {
    GameObject* object = get(id);
    if (!object) return;
    // Unlink from the parent or the roots first, recording paths while the chain is whole.
    std::vector<ObjectId> subtree;
    visit_from(*object, [&](GameObject& o) {
        slots_[o.id_.slot].last_path = path_of(o);
        subtree.push_back(o.id_);
    });
    for (ObjectId sid : subtree)
        if (GameObject* o = get(sid)) deactivated(*o);
    if (GameObject* parent = object->parent_.get()) {
        auto& kids = parent->children_;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [&](const Ref<GameObject>& r) { return r.id() == id; }),
                   kids.end());
    } else {
        roots_.erase(
            std::remove_if(roots_.begin(), roots_.end(), [&](const Ref<GameObject>& r) { return r.id() == id; }),
            roots_.end());
    }
    // Children first, so no component outlives its object's parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        Slot& s = slots_[it->slot];
        std::unique_ptr<GameObject> dying = std::move(s.object);
        s.destroy_pending = false;
        s.kept = false;
        dying.reset();
        free_slots_.push_back(it->slot);
    }
    order_changed();
}

void World::flush_destroyed() {
    while (!destroy_queue_.empty()) {
        std::vector<ObjectId> queue = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (ObjectId id : queue) remove_now(id);
    }
}

void World::clear_scene() {
    std::vector<Ref<GameObject>> gone;
    for (const auto& r : roots_)
        if (!kept_across_loads(r.id())) gone.push_back(r);
    for (const auto& r : gone) remove_now(r.id());
}

}  // namespace sr
