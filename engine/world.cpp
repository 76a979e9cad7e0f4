/*
 * Keeps a tree of named objects in reusable slots and carries their behaviours from creation to
 * removal. create_object links an object into the tree, attach tells the listeners of each
 * component and fills the hook lists, and on_create runs at once or, after a build or a switch-on,
 * through create_subtree. Created behaviours wait in pending_starts_ for run_starts, then take
 * part in the update passes. destroy merely queues an id; flush_destroyed later hands it to
 * remove_now, which unlinks and frees the subtree. Hooks run through guarded, so the engine's own
 * errors become trace events instead of stopping the caller.
 */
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
    // After 4294967295 the counter wraps to 0, and the second increment hands out 1 instead.
    if (++next_generation == 0) ++next_generation;  // 0 is the null id
    return next_generation;
}
}  // namespace

// Worlds stack up: each remembers the one it replaces and hands current_ back when destroyed, so
// nested worlds must go in reverse order.
World::World(Trace& trace) : trace_(trace), previous_(current_) { current_ = this; }

World::~World() {
    // Components may hold Refs; resolve nothing while tearing down.
    if (current_ == this) current_ = nullptr;
    slots_.clear();
    if (current_ == nullptr) current_ = previous_;
}

// Null for the null id, a slot number out of range, or a slot since given to a newer object. A
// slot whose object is gone but not yet replaced still matches, so a caller that needs a live
// object must check s->object too.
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

// A live object's path is worked out from its present parents, a removed one's is the copy
// remove_now saved, and once the slot is reused the generations differ and the result is empty.
std::string World::last_known_path(ObjectId id) const {
    Slot* s = slot_of(id);
    if (!s) return {};
    return s->object ? path_of(*s->object) : s->last_path;
}

Ref<GameObject> World::create_object(std::string name, Ref<GameObject> parent, bool active) {
    GameObject* parent_object = nullptr;
    // A null parent means the root, but a parent that existed and is gone is an error, so a stale
    // Ref cannot silently turn a child into a root.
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
    // Taken after emplace_back, which may move the slots and would leave an earlier reference
    // dangling.
    Slot& s = slots_[slot];
    s.generation = id.generation;
    s.last_path.clear();
    s.destroy_pending = false;
    s.kept = false;
    s.object = std::make_unique<GameObject>(id, std::move(name));
    GameObject& object = *s.object;
    object.active_ = active;
    // The parent's cached flag already stands for the whole chain above it, so no walk up the tree
    // is needed.
    object.active_in_hierarchy_ = active && (!parent_object || parent_object->active_in_hierarchy_);
    object.parent_object_ = parent_object;
    if (parent_object) {
        object.parent_ = parent_object->ref();
        // The index is the list's size before the push, so the sibling at place i has index i.
        // scene_before and remove_now rely on this.
        object.sibling_index_ = static_cast<std::uint32_t>(parent_object->children_.size());
        parent_object->children_.push_back(object.ref());
    } else {
        object.sibling_index_ = static_cast<std::uint32_t>(roots_.size());
        roots_.push_back(object.ref());
    }
    // Noted so that abandon_build can take the object away again.
    if (building()) built_objects_.push_back(id);
    return object.ref();
}

// A null, removed or already queued object is ignored; destroy_pending keeps an id from being
// queued and traced twice. The object stays in its slot and in the tree until flush_destroyed.
void World::destroy(Ref<GameObject> object) {
    Slot* s = slot_of(object.id());
    if (!s || !s->object || s->destroy_pending) return;
    s->destroy_pending = true;
    destroy_queue_.push_back(object.id());
    trace_.event(TraceEvent::Destroyed).str("path", path_of(*s->object));
}

void World::keep_across_loads(Ref<GameObject> object) {
    GameObject* o = object.get();
    if (!o) detail::null_handle(object.id(), "sr::GameObject");
    if (o->parent_object_)
        throw EngineError("keep_across_loads: '" + path_of(*o) + "' is not a root object; only roots survive loads");
    // The mark sits on the root's slot alone, as clear_scene looks only at roots. remove_now
    // clears it, so it does not pass to the slot's next object.
    slots_[o->id_.slot].kept = true;
}

bool World::kept_across_loads(ObjectId id) const {
    Slot* s = slot_of(id);
    return s && s->kept;
}

// For "Canvas/Pause/Resume" the first part is "Canvas" and find_below gets "Pause/Resume". The
// first root with a matching name settles the result; a later root of the same name is not tried.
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
        // No slash means this was the last name, so the path becomes empty and the loop ends. A
        // trailing slash does the same: "Pause/" leaves "" after "Pause".
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at->ref();
}

std::string World::path_of(const GameObject& object) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent_object_) chain.push_back(o);
    std::string path;
    // The chain runs from the object up to its root, so it is read backwards; entry 0 is the
    // object itself and gets no slash after it.
    for (std::size_t i = chain.size(); i-- > 0;) {
        path += chain[i]->name_;
        if (i) path += '/';
    }
    return path;
}

// Both sides climb to equal depth, then together until they share a parent, where sibling indexes
// decide. For Canvas/Pause/Resume and Canvas/Ok, at depths 2 and 1, the first climbs to Pause, and
// Pause is compared with Ok. An object is not before itself, as the strict order std::upper_bound
// needs.
bool World::scene_before(const GameObject& a, const GameObject& b) {
    auto depth = [](const GameObject* o) {
        int d = 0;
        for (; o->parent_object_; o = o->parent_object_) ++d;
        return d;
    };
    const GameObject* x = &a;
    const GameObject* y = &b;
    int dx = depth(x), dy = depth(y);
    for (; dx > dy; --dx) x = x->parent_object_;
    for (; dy > dx; --dy) y = y->parent_object_;
    if (x == y) return x == &a && &a != &b;  // an ancestor comes before what lies below it
    // Two roots both have a null parent, so the climb ends there at the latest.
    while (x->parent_object_ != y->parent_object_) {
        x = x->parent_object_;
        y = y->parent_object_;
    }
    return x->sibling_index_ < y->sibling_index_;
}

bool World::scene_before(const Component& a, const Component& b) {
    const GameObject& oa = a.object();
    const GameObject& ob = b.object();
    if (&oa == &ob) return a.component_index() < b.component_index();
    return scene_before(oa, ob);
}

// The list does not own its listeners, and a new one is not told of components attached earlier.
void World::add_listener(WorldListener* listener) { listeners_.push_back(listener); }
void World::remove_listener(WorldListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Indexing with the size read anew lets visit append children, which could invalidate the
// iterators of a range loop.
void World::visit_from(const GameObject& object, const std::function<void(GameObject&)>& visit) const {
    visit(const_cast<GameObject&>(object));
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        if (GameObject* c = object.children_[i].get()) visit_from(*c, visit);
}

void World::for_each_object(const std::function<void(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (GameObject* o = roots_[i].get()) visit_from(*o, visit);
}

// Returns true once visit asks to stop, and each level passes that up. Testing the object's own
// flag is enough because the walk starts at a root or at an object create_subtree found active in
// the hierarchy.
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

// Builds nest. With two begins and two ends the count goes 1, 2, 1, 0: the trace is muted at the
// first step, and the creation hooks run at the last.
void World::begin_build() {
    if (building_++ == 0) {
        built_objects_.clear();
        trace_.set_muted(true);
    }
}

void World::end_build(const std::function<void()>& opened) {
    // An end without a begin is ignored, for instance after abandon_build has set the count to 0.
    if (building_ == 0) return;
    if (--building_ > 0) return;
    trace_.set_muted(false);
    built_objects_.clear();
    if (opened) opened();
    // The count must already be 0 here, since create_subtree returns at once while building.
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (GameObject* o = roots_[i].get()) create_subtree(*o);
}

// Drops the whole nest of builds at once. Objects go in reverse order of creation, so a child
// leaves before the parent it was created under, and the get check passes over those already gone
// with a subtree. They bypass destroy, so no destroyed event is traced.
void World::abandon_build() {
    std::vector<ObjectId> built = std::move(built_objects_);
    built_objects_.clear();
    building_ = 0;
    trace_.set_muted(false);
    for (auto it = built.rbegin(); it != built.rend(); ++it)
        if (get(*it)) remove_now(*it);
}

// The class and hook bits are set before attaching, because World::attach looks a class up only
// when it is missing and behaviour_added picks the lists by own_hooks_.
Behaviour& World::add_behaviour(GameObject& object, const ClassInfo& info) {
    std::unique_ptr<Behaviour> b = info.create();
    b->class_info_ = &info;
    b->own_hooks_ = info.hooks;
    Behaviour& ref = *b;
    object.attach(std::move(b));
    return ref;
}

void World::report_error(std::string_view text) { trace_.event(TraceEvent::Error).str("text", text); }

// Adds what is known of the site piece by piece; a routine of PauseButton gives "Canvas/Pause:
// PauseButton routine: ". A site without a behaviour gives an empty head.
std::string World::error_context(const CallSite& site, const void* null_handle) const {
    Behaviour* b = site.behaviour;
    if (!b) return "";
    std::string text = b->object().path() + ": ";
    if (b->class_info_) text += b->class_info_->name;
    if (site.name.empty()) {
        text += " routine";
    } else {
        if (b->class_info_) text += ".";
        text += site.name;
    }
    if (!site.kind.empty()) text += " (" + std::string(site.kind) + ")";
    text += ": ";
    if (!null_handle || !b->class_info_) return text;
    // The field is found by address, not by value, so of two null fields the one that was read is
    // named. A handle held elsewhere, such as in a local variable, matches none, and the head is
    // returned without a field.
    for (const FieldInfo& f : b->class_info_->fields) {
        void* address = f.address(*b);
        switch (f.type) {
            case FieldType::Object:
            case FieldType::Image:
            case FieldType::Text:
            case FieldType::Camera:
                if (address == null_handle) return text + "field `" + f.name + "`: ";
                break;
            case FieldType::ObjectList: {
                const auto& list = *static_cast<const std::vector<Ref<GameObject>>*>(address);
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (&list[i] == null_handle) return text + "field `" + f.name + "`[" + std::to_string(i) + "]: ";
                break;
            }
            default:
                break;
        }
    }
    return text;
}

namespace {
// The logic's code, with its errors turned into "error" events that say where they happened
// (the frame goes on).
template <class F>
bool guarded(World& world, const World::CallSite& site, F&& code) {
    // Other exceptions, such as std::bad_alloc, are not caught here and go on to the caller.
    try {
        code();
        return true;
    } catch (const NullHandleError& e) {
        world.report_error(world.error_context(site, e.handle()) + e.what());
    } catch (const LogicError& e) {
        world.report_error(world.error_context(site, nullptr) + e.what());
    } catch (const EngineError& e) {
        world.report_error(world.error_context(site, nullptr) + e.what());
    }
    return false;
}
}  // namespace

bool World::run_safely(const std::function<void()>& code, const CallSite& site) { return guarded(*this, site, code); }

// The component is stored on its object before the listeners and hook lists see it. During a
// build, or on an inactive object, on_create is left to a later create_subtree.
void World::attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    object.components_.push_back(std::move(component));
    for (WorldListener* l : listeners_) l->component_added(c);
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    if (!b->class_info_) b->class_info_ = BehaviourRegistry::instance().find(std::type_index(typeid(*b)));
    behaviour_added(*b);
    if (!building() && object.active_in_hierarchy()) {
        // Both this flag and the queueing come before the hook: the flag keeps a nested
        // create_subtree from running on_create twice, and the queue puts this start ahead of
        // those of behaviours the hook adds.
        b->created_ = true;
        pending_starts_.push_back(ref_to(*b));
        guarded(*this, World::CallSite::hook(b, "on_create"), [b] { b->on_create(); });
    }
}

// Gathers Refs first, because a creation hook may change the tree being walked.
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
        // An earlier hook in this loop may have removed the behaviour, created it through a nested
        // call, or switched its object off; in the last case it waits for the next switch-on.
        if (!b || b->created_ || !b->object().active_in_hierarchy()) continue;
        b->created_ = true;
        pending_starts_.push_back(r);
        guarded(*this, World::CallSite::hook(b, "on_create"), [b] { b->on_create(); });
    }
}

void World::run_starts() {
    if (pending_starts_.empty()) return;
    // Behaviours created by a start hook start in this same pass (the loop reads the size anew).
    still_waiting_.clear();
    for (std::size_t i = 0; i < pending_starts_.size(); ++i) {
        // A copy, since on_start may append to pending_starts_ and move its storage.
        Ref<Behaviour> r = pending_starts_[i];
        Behaviour* b = r.get();
        if (!b || b->started_) continue;
        if (!b->enabled_ || !b->object().active_in_hierarchy_) {
            still_waiting_.push_back(r);
            continue;
        }
        // Set before the hook, so an on_start that throws is not run again.
        b->started_ = true;
        guarded(*this, World::CallSite::hook(b, "on_start"), [b] { b->on_start(); });
    }
    // Those still disabled or hidden become the pending list of the next call; the swap keeps both
    // buffers for reuse.
    pending_starts_.swap(still_waiting_);
    still_waiting_.clear();
}

// Inserting in scene order here spares the passes any sorting.
void World::behaviour_added(Behaviour& b) {
    if (b.own_hooks_ & detail::hook_update) insert_in_scene_order(update_hooks_, &b);
    if (b.own_hooks_ & detail::hook_fixed_update) insert_in_scene_order(fixed_update_hooks_, &b);
}

// The lists hold raw pointers, so remove_now calls this before the component is freed.
void World::behaviour_removed(Behaviour& b) {
    for (auto* list : {&update_hooks_, &fixed_update_hooks_}) {
        auto it = std::find(list->begin(), list->end(), &b);
        if (it != list->end()) list->erase(it);
    }
}

void World::run_hook_list(const std::vector<Behaviour*>& list, void (Behaviour::*hook)(), std::string_view hook_name) {
    // Hooks may add behaviours (and so change the list): the pass runs over a copy. Passes do
    // not nest (hooks cannot run a frame), so one buffer serves them all.
    pass_.assign(list.begin(), list.end());
    for (Behaviour* b : pass_) {
        // Checked when its turn comes, so a behaviour that an earlier hook of the same pass
        // disabled is skipped. The pointers outlast a destroy call, which only queues.
        if (!b->enabled_ || !b->started_ || !b->object().active_in_hierarchy_) continue;
        guarded(*this, World::CallSite::hook(b, hook_name), [&] { (b->*hook)(); });
    }
    pass_.clear();
}

void World::run_fixed_updates() { run_hook_list(fixed_update_hooks_, &Behaviour::on_fixed_update, "on_fixed_update"); }
void World::run_updates() { run_hook_list(update_hooks_, &Behaviour::on_update, "on_update"); }

// If an outer dispatch holds entries 0 and 1 and its first hook causes another, the inner one
// starts at base 2 and cuts the stack back to 2 when done. Entries are read by index because the
// inner pushes may move the storage.
template <class Hook>
void World::call_hooks(GameObject& object, std::uint8_t hook_bit, std::string_view hook_name, Hook hook) {
    // The receivers are chosen before any of them runs; the stack keeps a nested dispatch apart.
    const std::size_t base = dispatch_stack_.size();
    for (const auto& c : object.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && (b->own_hooks_ & hook_bit) && b->enabled_ && b->created_)
            dispatch_stack_.push_back(b);
    for (std::size_t i = base; i < dispatch_stack_.size(); ++i) {
        Behaviour* b = dispatch_stack_[i];
        guarded(*this, World::CallSite::hook(b, hook_name), [&] { hook(*b); });
    }
    dispatch_stack_.resize(base);
}

void World::dispatch_trigger_enter(GameObject& object, Collider& other) {
    call_hooks(object, detail::hook_trigger_enter, "on_trigger_enter",
               [&](Behaviour& b) { b.on_trigger_enter(other); });
}
void World::dispatch_trigger_stay(GameObject& object, Collider& other) {
    call_hooks(object, detail::hook_trigger_stay, "on_trigger_stay", [&](Behaviour& b) { b.on_trigger_stay(other); });
}
void World::dispatch_collision_enter(GameObject& object, Collider& other) {
    call_hooks(object, detail::hook_collision_enter, "on_collision_enter",
               [&](Behaviour& b) { b.on_collision_enter(other); });
}

// Sets the cached flag through the subtree (an inactive child keeps its own subtree hidden)
// and notes every object whose flag changed, parents first.
void World::set_subtree_activity(GameObject& object, bool active) {
    object.active_in_hierarchy_ = active;
    switched_.push_back(&object);
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        if (GameObject* c = object.children_[i].get(); c && c->active_) set_subtree_activity(*c, active);
}

// Sets the object's own flag, then works out whether it really shows. Switching on a child of a
// hidden parent gives now = false, equal to was, so no listener or hook runs; the child appears
// when set_subtree_activity reaches it from the parent.
void World::set_active(GameObject& object, bool active, bool traced) {
    bool was = object.active_in_hierarchy_;
    object.active_ = active;
    // Traced before the early return, so a switch that changes nothing visible is still recorded.
    if (traced)
        if (auto ev = trace_.event(TraceEvent::Active)) ev.str("path", path_of(object)).boolean("value", active);
    bool now = active && (!object.parent_object_ || object.parent_object_->active_in_hierarchy_);
    if (was == now) return;
    // The flags change before anything hears of it, so every hook sees the new state; a nested
    // switch (from a creation hook) works above this one's entries.
    const std::size_t base = switched_.size();
    set_subtree_activity(object, now);
    for (std::size_t i = base; i < switched_.size(); ++i) {
        GameObject& o = *switched_[i];
        for (WorldListener* l : listeners_) l->activity_changed(o);
        if (!now) deactivated(o);  // everything below that was showing stops showing
    }
    switched_.resize(base);
    if (now) create_subtree(object);
}

// Called on switch-off and again from remove_now whatever the object's state, so a listener must
// accept a second call for the same object.
void World::deactivated(GameObject& object) {
    for (auto& l : deactivate_listeners_) l(object);
}

// set_pose_from_physics does not come through here, so physics is not told of its own moves.
void World::logic_moved(GameObject& object) {
    for (auto& l : pose_listeners_) l(object);
}

void World::add_pose_listener(std::function<void(GameObject&)> listener) {
    pose_listeners_.push_back(std::move(listener));
}
void World::add_deactivate_listener(std::function<void(GameObject&)> listener) {
    deactivate_listeners_.push_back(std::move(listener));
}

// Turns a world pose into the parent's space: subtract its position, undo its rotation, divide by
// its local scale. With an unrotated parent at x = 10 and scale 2, world x = 14 gives 4, then
// local 2. An axis with scale 0 is left undivided.
void World::set_pose_from_physics(GameObject& object, Vec3 world_position, Quat world_rotation) {
    GameObject* parent = object.parent_object_;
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
    // Normalizing keeps rounding errors from building up as the pose is set step after step.
    object.local_rotation_ = (inv * world_rotation).normalized();
}

void World::set_local_pose(GameObject& object, Vec3 local_position, Quat local_rotation) {
    object.local_position_ = local_position;
    object.local_rotation_ = local_rotation.normalized();
}

// Removes an object and its subtree at once. Deactivate listeners, then world listeners, hear of
// the objects while the tree is still linked; then the root of the subtree is unlinked and the
// slots are emptied.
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
    for (ObjectId sid : subtree) {
        GameObject& o = *get(sid);
        for (WorldListener* l : listeners_) l->object_removed(o);
        for (const auto& c : o.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviour_removed(*b);
    }
    // Out of its parent's children (or the roots); the siblings after it move up one place.
    std::vector<Ref<GameObject>>& siblings = object->parent_object_ ? object->parent_object_->children_ : roots_;
    std::size_t at = object->sibling_index_;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
    // Closes the gap in the indexes: with place 1 of four removed, the siblings at 2 and 3 become
    // 1 and 2.
    for (std::size_t i = at; i < siblings.size(); ++i)
        if (GameObject* o = siblings[i].get()) o->sibling_index_ = static_cast<std::uint32_t>(i);
    // Children first, so no component outlives its object's parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        Slot& s = slots_[it->slot];
        // Moved out first, so the slot is already empty and get returns null for this id while the
        // destructors run. The generation stays, which keeps last_path readable until reuse.
        std::unique_ptr<GameObject> dying = std::move(s.object);
        s.destroy_pending = false;
        s.kept = false;
        dying.reset();
        free_slots_.push_back(it->slot);
    }
}

// Repeats until the queue stays empty, so objects destroyed by a listener during removal go in the
// same flush. A child queued along with its parent is already gone at its turn, and remove_now
// returns.
void World::flush_destroyed() {
    while (!destroy_queue_.empty()) {
        // The batch is moved out because destroy may append to the queue while it is being worked
        // through.
        std::vector<ObjectId> queue = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (ObjectId id : queue) remove_now(id);
    }
}

// The doomed roots are listed first, since remove_now erases from roots_. They go immediately,
// without the destroy queue.
void World::clear_scene() {
    std::vector<Ref<GameObject>> gone;
    for (const auto& r : roots_)
        if (!kept_across_loads(r.id())) gone.push_back(r);
    for (const auto& r : gone) remove_now(r.id());
}

}  // namespace sr
