#include "engine/physics/physics_system.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "engine/physics/colliders.h"
#include "engine/world.h"

namespace sr {

namespace {

static_assert(pi == b2_pi, "the engine and Box2D share one pi");
constexpr float min_half_extent = 0.005f;  // Box2D needs a polygon with some area

// Engine pose (x/z plane, yaw clockwise from north) to Box2D (x/y, angle counter-clockwise).
b2Transform to_b2(Vec3 position, Quat rotation) {
    return b2Transform(b2Vec2(position.x, position.z), b2Rot(deg_to_rad(-rotation.yaw())));
}

// An object in the chain of something physical: a collider's or a body's object, or an
// ancestor of one. Records keep their index for life (freed ones are reused), so the
// broad-phase trees and the fixtures can name them.
struct Node {
    GameObject* object = nullptr;  // a node goes when its object does
    ObjectId id;
    int parent = -1;
    std::vector<int> children;   // nodes of child objects
    int body = -1;               // the body record on this very object, or -1
    std::vector<int> colliders;  // collider records on this very object
    Vec3 local_position{};
    Quat local_rotation{};
    Vec3 local_scale{1, 1, 1};
    float scale_x = 1.0f, scale_z = 1.0f;  // world scale in the ground plane
    bool fresh = true;                     // not seen by a step yet
    bool dirty = false;                    // the logic or an animation set its pose (queued)
    // This step only (cleared at its end):
    bool touched = false;                              // the flags below were worked out
    bool moved = false;                                // its world pose changed since the last step
    bool rel_moved = false;                            // its pose relative to the body that carries it changed
    bool reshaped = false;                             // a scale on its chain changed
    bool pose_changed = false, scale_changed = false;  // its own local values changed
};

struct BodyRec {
    RigidBody* rigid_body = nullptr;
    int node = -1;
    b2Body* body = nullptr;
    bool kinematic = false;  // what the Box2D body was made
    bool queued = false;     // on the list of bodies to look at in the next step
};

struct ColliderRec {
    std::uint64_t uid = 0;
    Collider* collider = nullptr;
    int node = -1;
    int body = -1;  // carrying body record, -1 static
    bool trigger = false;
    bool circle = false;
    b2PolygonShape polygon;  // in the collider object's frame
    b2CircleShape disc;
    b2Transform rel;    // collider object relative to the carrying body
    b2Transform world;  // collider object in the world
    b2AABB aabb;
    b2Fixture* fixture = nullptr;
    int proxy = b2_nullNode;
    bool in_solids = false;  // its proxy is in the tree of static solids
    bool live = false;       // active this step and set up
    bool queued = false;     // on the list of colliders to look at in the next step

    const b2Shape* shape() const {
        if (circle) return &disc;
        return &polygon;
    }
};

struct PairKey {
    std::uint64_t trigger = 0;
    std::uint64_t other = 0;
    friend bool operator<(const PairKey& a, const PairKey& b) {
        return a.trigger != b.trigger ? a.trigger < b.trigger : a.other < b.other;
    }
};

struct Pair {
    int trigger = -1;
    int other = -1;
};

// A fixture names its collider record by index (plus one, so that 0 is no record).
std::uintptr_t fixture_user_data(int collider) { return static_cast<std::uintptr_t>(collider) + 1; }
int collider_of(b2Fixture* fixture) { return static_cast<int>(fixture->GetUserData().pointer) - 1; }

class ContactQueue : public b2ContactListener {
public:
    // Runs inside b2World::Step: it only records the pair; the world is changed after the step.
    void BeginContact(b2Contact* contact) override {
        int a = collider_of(contact->GetFixtureA());
        int b = collider_of(contact->GetFixtureB());
        if (a >= 0 && b >= 0) begins.push_back({a, b});
    }
    std::vector<std::pair<int, int>> begins;
};

// A record from the free list (freed records were cleared) or a new one at the end.
template <class T>
int take_slot(std::vector<T>& records, std::vector<int>& free) {
    if (!free.empty()) {
        int i = free.back();
        free.pop_back();
        return i;
    }
    records.emplace_back();
    return static_cast<int>(records.size()) - 1;
}

void erase_value(std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// The records change only as the world tells of components added, objects removed, objects
// switched on or off, poses set and body kinds or trigger flags changed; a step looks only
// at what those touched, so idle objects cost nothing per step however many there are. The
// Box2D calls a step makes come in the same order as a full pass in scene order would make
// them (bodies, then colliders), which keeps the simulation, and so every trace, as it was.
struct PhysicsSystem::State : WorldListener {
    World* world = nullptr;
    std::unique_ptr<b2World> b2;
    ContactQueue contacts;
    // Our own broad phase for trigger overlaps: the moving colliders and the static triggers in
    // one tree, the static solids (most of a city, and only a moving trigger can meet them) in
    // another, so the moving colliders re-insert into a small tree however large the city.
    b2DynamicTree tree;
    b2DynamicTree solids;
    b2DynamicTree& tree_of(const ColliderRec& c) { return c.in_solids ? solids : tree; }
    std::uint64_t next_uid = 1;

    std::vector<Node> nodes;
    std::vector<int> free_nodes;
    std::vector<int> node_of_slot;  // object slot -> node, -1 none (the node's id says whose)
    b2Body* ground = nullptr;       // carries every static solid collider
    std::vector<BodyRec> bodies;
    std::vector<int> free_bodies;
    std::vector<ColliderRec> colliders;
    std::vector<int> free_colliders;
    std::vector<int> body_order;       // live body records in scene order
    std::vector<int> carried;          // colliders carried by bodies (the ones that move), scene order
    std::vector<b2Body*> gone_bodies;  // their objects went; destroyed next step
    bool box2d_changed = false;        // fixtures or bodies came or went since Box2D last stepped
    BodyTuning body_tuning;

    // What the next step looks at.
    std::vector<int> dirty_nodes;
    std::vector<int> queued_bodies;
    std::vector<int> queued_colliders;

    std::vector<PairKey> overlapping;  // sorted; the pairs of the last step
    // Scratch, kept between steps so that a steady step allocates nothing.
    std::vector<int> changed_nodes;
    std::vector<int> touched_nodes;
    std::vector<int> step_bodies;
    std::vector<int> step_colliders;
    std::vector<Pair> found;
    std::vector<PairKey> found_keys;
    std::vector<std::pair<int, int>> begins;

    State() { make_world(); }

    void make_world() {
        b2 = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        b2->SetContactListener(&contacts);
        b2BodyDef def;
        ground = b2->CreateBody(&def);
    }

    Node& node(int i) { return nodes[static_cast<std::size_t>(i)]; }
    BodyRec& body(int i) { return bodies[static_cast<std::size_t>(i)]; }
    ColliderRec& col(int i) { return colliders[static_cast<std::size_t>(i)]; }

    int node_index(const GameObject& o) const {
        std::size_t slot = o.id().slot;
        if (slot >= node_of_slot.size()) return -1;
        int i = node_of_slot[slot];
        if (i < 0 || !(nodes[static_cast<std::size_t>(i)].id == o.id())) return -1;
        return i;
    }
    bool collider_before(int a, int b) const {
        return World::scene_before(*colliders[static_cast<std::size_t>(a)].collider,
                                   *colliders[static_cast<std::size_t>(b)].collider);
    }
    bool body_before(int a, int b) const {
        return World::scene_before(*bodies[static_cast<std::size_t>(a)].rigid_body,
                                   *bodies[static_cast<std::size_t>(b)].rigid_body);
    }
    template <class Before>
    static void insert_ordered(std::vector<int>& list, int value, Before before) {
        if (list.empty() || before(list.back(), value))
            list.push_back(value);
        else
            list.insert(std::upper_bound(list.begin(), list.end(), value, before), value);
    }
    template <class Before>
    static void sort_unique(std::vector<int>& list, Before before) {
        if (!std::is_sorted(list.begin(), list.end(), before)) std::sort(list.begin(), list.end(), before);
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }

    void queue_node(int i) {
        Node& n = node(i);
        if (n.dirty) return;
        n.dirty = true;
        dirty_nodes.push_back(i);
    }
    void queue_body(int i) {
        if (body(i).queued) return;
        body(i).queued = true;
        queued_bodies.push_back(i);
    }
    void queue_collider(int i) {
        if (col(i).queued) return;
        col(i).queued = true;
        queued_colliders.push_back(i);
    }

    int ensure_node(GameObject& o);
    // The nearest body record at or above the node, or -1.
    int carrier_of(int node_index) {
        for (int n = node_index; n >= 0; n = node(n).parent)
            if (node(n).body >= 0) return node(n).body;
        return -1;
    }
    void set_carrier(int c, int carrier);
    void recarry_below(int n);

    enum class Part { None, Body, Collider };
    KindCache<Part> parts;
    Part part_of(const Component& component);

    // WorldListener
    void component_added(Component& component) override;
    void component_changed(Component& component) override;
    void activity_changed(GameObject& object) override;
    void object_removed(GameObject& object) override;

    void moved_by_logic(GameObject& o) {
        int i = node_index(o);
        if (i >= 0) queue_node(i);
    }

    void drop_collider(ColliderRec& c);
    void update_nodes();
    void mark_subtree(int i);
    void sync_bodies();
    void destroy_body(int index);
    void make_body(int index);
    void update_body(int index);
    void sync_colliders();
    void sync_carried_collider(int index, bool set_up);
    void sync_static_collider(int index, bool set_up);
    void make_shape(ColliderRec& c);
    void make_fixture(int index);
    void pull_poses(World& w);
    void find_overlaps();
    void deliver(World& w);
    void deliver_overlaps(World& w);
    void deliver_collision_begins(World& w);
    void hand_to_both(World& w, int a, int b, void (World::*dispatch)(GameObject&, Collider&));
    void end_step();
    void reset();

    b2Transform node_world(const Node& n) const { return to_b2(n.object->position(), n.object->rotation()); }
};

PhysicsSystem::PhysicsSystem(World& world) : state_(std::make_unique<State>()) {
    state_->world = &world;
    State* s = state_.get();
    world.add_pose_listener([s](GameObject& o) { s->moved_by_logic(o); });
    world.add_listener(s);
}

PhysicsSystem::~PhysicsSystem() {
    state_->world->remove_listener(state_.get());
    state_->b2.reset();
}

std::size_t PhysicsSystem::overlap_count() const { return state_->overlapping.size(); }

void PhysicsSystem::scene_changed(World& world) {
    if (&world != state_->world) throw EngineError("physics: told of a scene change in a world it does not serve");
    state_->reset();
    // What survives the load (objects kept across loads) is taken up again.
    world.for_each_object([&](GameObject& o) {
        for (const auto& c : o.components()) state_->component_added(*c);
    });
}

void PhysicsSystem::State::reset() {
    for (auto& c : colliders)
        if (c.proxy != b2_nullNode) tree_of(c).DestroyProxy(c.proxy);
    b2.reset();
    make_world();
    contacts.begins.clear();
    nodes.clear();
    free_nodes.clear();
    node_of_slot.clear();
    bodies.clear();
    free_bodies.clear();
    colliders.clear();
    free_colliders.clear();
    body_order.clear();
    carried.clear();
    gone_bodies.clear();
    dirty_nodes.clear();
    queued_bodies.clear();
    queued_colliders.clear();
    overlapping.clear();
}

int PhysicsSystem::State::ensure_node(GameObject& o) {
    int existing = node_index(o);
    if (existing >= 0) return existing;
    int parent = -1;
    if (GameObject* p = o.parent().get()) parent = ensure_node(*p);
    int i = take_slot(nodes, free_nodes);
    Node& n = node(i);
    n.object = &o;
    n.id = o.id();
    n.parent = parent;
    if (parent >= 0) node(parent).children.push_back(i);
    if (node_of_slot.size() <= o.id().slot) node_of_slot.resize(o.id().slot + 1, -1);
    node_of_slot[o.id().slot] = i;
    queue_node(i);  // a fresh node is looked at in full by the next step
    return i;
}

// A collider whose carrying body changes starts afresh: its old fixture and proxy go.
void PhysicsSystem::State::set_carrier(int c, int carrier) {
    ColliderRec& rec = col(c);
    if (rec.body == carrier) return;
    if (rec.body >= 0) erase_value(carried, c);
    drop_collider(rec);
    rec.body = carrier;
    if (carrier >= 0) insert_ordered(carried, c, [this](int a, int b) { return collider_before(a, b); });
    queue_collider(c);
}

// A body appeared on the node: the colliders below it that it now carries change carrier.
void PhysicsSystem::State::recarry_below(int n) {
    for (int c : node(n).colliders) set_carrier(c, carrier_of(n));
    for (int child : node(n).children)
        if (node(child).body < 0) recarry_below(child);
}

PhysicsSystem::State::Part PhysicsSystem::State::part_of(const Component& component) {
    return parts.of(component, [](const Component& c) {
        if (dynamic_cast<const RigidBody*>(&c)) return Part::Body;
        if (dynamic_cast<const Collider*>(&c)) return Part::Collider;
        return Part::None;
    });
}

void PhysicsSystem::State::component_added(Component& component) {
    Part part = part_of(component);
    if (part == Part::Body) {
        auto* rb = static_cast<RigidBody*>(&component);
        int n = ensure_node(rb->object());
        if (node(n).body >= 0) return;  // one body per object
        int b = take_slot(bodies, free_bodies);
        BodyRec& rec = body(b);
        rec.rigid_body = rb;
        rec.node = n;
        node(n).body = b;
        insert_ordered(body_order, b, [this](int x, int y) { return body_before(x, y); });
        recarry_below(n);
        queue_body(b);
    } else if (part == Part::Collider) {
        auto* collider = static_cast<Collider*>(&component);
        int n = ensure_node(collider->object());
        int c = take_slot(colliders, free_colliders);
        ColliderRec& rec = col(c);
        rec.uid = next_uid++;
        rec.collider = collider;
        rec.node = n;
        node(n).colliders.push_back(c);
        set_carrier(c, carrier_of(n));
        queue_collider(c);
    }
}

void PhysicsSystem::State::component_changed(Component& component) {
    int n = node_index(component.object());
    if (n < 0) return;
    Part part = part_of(component);
    if (part == Part::Body) {
        if (node(n).body >= 0) queue_body(node(n).body);
    } else if (part == Part::Collider) {
        for (int c : node(n).colliders)
            if (col(c).collider == &component) queue_collider(c);
    }
}

void PhysicsSystem::State::activity_changed(GameObject& object) {
    int n = node_index(object);
    if (n < 0) return;
    if (node(n).body >= 0) queue_body(node(n).body);
    for (int c : node(n).colliders) queue_collider(c);
}

void PhysicsSystem::State::object_removed(GameObject& object) {
    int n = node_index(object);
    if (n >= 0) {
        Node& rec = node(n);
        // Fixtures go now, bodies at the next step: fixtures first, as Box2D takes them. Entries
        // of the step's lists that name a freed (or freed and reused) record are passed over.
        for (int c : rec.colliders) {
            ColliderRec& cr = col(c);
            drop_collider(cr);
            if (cr.body >= 0) erase_value(carried, c);
            // Cleared field by field: the shapes are set up afresh before any use.
            cr.uid = 0;
            cr.collider = nullptr;
            cr.node = cr.body = -1;
            cr.trigger = cr.circle = cr.live = cr.queued = false;
            free_colliders.push_back(c);
        }
        if (rec.body >= 0) {
            int b = rec.body;
            BodyRec& br = body(b);
            if (br.body) gone_bodies.push_back(br.body);
            erase_value(body_order, b);
            br = BodyRec{};
            free_bodies.push_back(b);
        }
        if (rec.parent >= 0) erase_value(node(rec.parent).children, n);
        for (int child : rec.children) node(child).parent = -1;
        node_of_slot[object.id().slot] = -1;
        rec = Node{};
        free_nodes.push_back(n);
    }
}

void PhysicsSystem::State::drop_collider(ColliderRec& c) {
    if (c.fixture) {
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        box2d_changed = true;
    }
    if (c.proxy != b2_nullNode) {
        tree_of(c).DestroyProxy(c.proxy);
        c.proxy = b2_nullNode;
    }
    c.live = false;
}

// Which poses and scales the logic or an animation changed since the last step, and what
// moved with them: only the reported nodes and the nodes below them are looked at.
void PhysicsSystem::State::update_nodes() {
    changed_nodes.clear();
    for (int i : dirty_nodes) {
        Node& n = node(i);
        if (!n.dirty) continue;  // freed since it was queued, or queued twice
        GameObject& o = *n.object;
        Vec3 lp = o.local_position(), ls = o.local_scale();
        Quat lr = o.local_rotation();
        n.pose_changed = n.fresh || !(lp == n.local_position) || !(lr == n.local_rotation);
        n.scale_changed = n.fresh || !(ls == n.local_scale);
        n.local_position = lp;
        n.local_rotation = lr;
        n.local_scale = ls;
        n.dirty = false;
        n.fresh = false;
        if (n.pose_changed || n.scale_changed) changed_nodes.push_back(i);
    }
    dirty_nodes.clear();
    // Parents first, so a node's flags build on its parent's of this step.
    sort_unique(changed_nodes, [this](int a, int b) { return World::scene_before(*node(a).object, *node(b).object); });
    for (int i : changed_nodes)
        if (!node(i).touched) mark_subtree(i);
}

void PhysicsSystem::State::mark_subtree(int i) {
    Node& n = node(i);
    const Node* p = n.parent >= 0 ? &node(n.parent) : nullptr;
    if (p && !p->touched) p = nullptr;  // a parent no step change reached: nothing moved above
    n.touched = true;
    touched_nodes.push_back(i);
    n.moved = n.pose_changed || n.scale_changed || (p && p->moved);
    n.reshaped = n.scale_changed || (p && p->reshaped);
    if (n.reshaped) {
        const Node* up = n.parent >= 0 ? &node(n.parent) : nullptr;
        n.scale_x = std::fabs(n.local_scale.x) * (up ? up->scale_x : 1.0f);
        n.scale_z = std::fabs(n.local_scale.z) * (up ? up->scale_z : 1.0f);
    }
    bool own_body = n.body >= 0;
    n.rel_moved = n.reshaped || (!own_body && (n.pose_changed || (p && p->rel_moved)));
    if (own_body && n.moved) step_bodies.push_back(n.body);
    for (int c : n.colliders) {
        const ColliderRec& cr = col(c);
        if (n.reshaped || (cr.body >= 0 ? n.rel_moved : n.moved)) step_colliders.push_back(c);
    }
    for (std::size_t k = 0; k < n.children.size(); ++k) mark_subtree(node(i).children[k]);
}

// The bodies whose object was switched, moved by the logic, made or held since the last
// step, in scene order.
void PhysicsSystem::State::sync_bodies() {
    for (int b : queued_bodies) {
        if (!body(b).queued) continue;  // freed since it was queued, or queued twice
        body(b).queued = false;
        step_bodies.push_back(b);
    }
    queued_bodies.clear();
    sort_unique(step_bodies, [this](int x, int y) { return body_before(x, y); });
    for (int i : step_bodies) {
        BodyRec& b = body(i);
        if (!node(b.node).object->active_in_hierarchy())
            destroy_body(i);
        else if (!b.body)
            make_body(i);
        else
            update_body(i);
    }
    step_bodies.clear();
}

// A body switched off goes from Box2D, and the colliders it carries with it.
void PhysicsSystem::State::destroy_body(int index) {
    BodyRec& b = body(index);
    if (!b.body) return;
    for (int c : carried)
        if (col(c).body == index) drop_collider(col(c));
    b2->DestroyBody(b.body);
    box2d_changed = true;
    b.body = nullptr;
}

void PhysicsSystem::State::make_body(int index) {
    BodyRec& b = body(index);
    const Node& n = node(b.node);
    bool held = b.rigid_body->is_kinematic();
    b2Transform xf = node_world(n);
    b2BodyDef def;
    def.type = held ? b2_kinematicBody : b2_dynamicBody;
    def.position = xf.p;
    def.angle = xf.q.GetAngle();
    // Nothing holds a loose body to the ground but this, unless the tuning says otherwise.
    def.linearDamping = 2.0f;
    def.angularDamping = 2.0f;
    if (body_tuning) body_tuning(*n.object, def);
    b.body = b2->CreateBody(&def);
    b.kinematic = held;
    // Its colliders can now be set up.
    for (int c : carried)
        if (col(c).body == index) step_colliders.push_back(c);
}

// A body that exists: a teleport by the logic, or a change between held and free.
void PhysicsSystem::State::update_body(int index) {
    BodyRec& b = body(index);
    const Node& n = node(b.node);
    bool held = b.rigid_body->is_kinematic();
    if (n.moved && n.touched) {
        b2Transform xf = node_world(n);
        b.body->SetTransform(xf.p, xf.q.GetAngle());
        b.body->SetLinearVelocity(b2Vec2_zero);
        b.body->SetAngularVelocity(0.0f);
    }
    if (held != b.kinematic) {
        b.body->SetType(held ? b2_kinematicBody : b2_dynamicBody);
        b.body->SetLinearVelocity(b2Vec2_zero);
        b.body->SetAngularVelocity(0.0f);
        b.body->SetAwake(true);
        b.kinematic = held;
    }
}

void PhysicsSystem::State::make_shape(ColliderRec& c) {
    const Node& n = node(c.node);
    if (auto* box = dynamic_cast<BoxCollider*>(c.collider)) {
        c.circle = false;
        float hx = std::max(std::fabs(box->width) * n.scale_x * 0.5f, min_half_extent);
        float hy = std::max(std::fabs(box->depth) * n.scale_z * 0.5f, min_half_extent);
        c.polygon.SetAsBox(hx, hy, b2Vec2(box->center_x * n.scale_x, box->center_z * n.scale_z), 0.0f);
    } else if (auto* circle = dynamic_cast<CircleCollider*>(c.collider)) {
        c.circle = true;
        c.disc.m_radius = std::max(std::fabs(circle->radius) * std::max(n.scale_x, n.scale_z), min_half_extent);
        c.disc.m_p.Set(circle->center_x * n.scale_x, circle->center_z * n.scale_z);
    } else {
        // A collider kind this system does not know: a point-sized box keeps it harmless.
        c.circle = false;
        c.polygon.SetAsBox(min_half_extent, min_half_extent);
    }
}

// The Box2D fixture of a solid collider, in its carrying body's frame (or on its own static body).
void PhysicsSystem::State::make_fixture(int index) {
    ColliderRec& c = col(index);
    if (c.fixture) {
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        box2d_changed = true;
    }
    if (c.trigger) return;
    // A body's fixture sits in the body's frame; a static one on the ground body, in the world's.
    b2Body* carrier = c.body >= 0 ? body(c.body).body : ground;
    const b2Transform& xf = c.body >= 0 ? c.rel : c.world;
    b2PolygonShape polygon;
    b2CircleShape disc;
    const b2Shape* shape = nullptr;
    if (c.circle) {
        disc = c.disc;
        disc.m_p = b2Mul(xf, c.disc.m_p);
        shape = &disc;
    } else {
        polygon = c.polygon;
        for (int i = 0; i < polygon.m_count; ++i) {
            polygon.m_vertices[i] = b2Mul(xf, c.polygon.m_vertices[i]);
            polygon.m_normals[i] = b2Mul(xf.q, c.polygon.m_normals[i]);
        }
        polygon.m_centroid = b2Mul(xf, c.polygon.m_centroid);
        shape = &polygon;
    }
    b2FixtureDef def;
    def.shape = shape;
    def.density = 1.0f;
    def.friction = 0.3f;
    def.userData.pointer = fixture_user_data(index);
    c.fixture = carrier->CreateFixture(&def);
    box2d_changed = true;
}

// The colliders whose object was switched, moved, rescaled or newly carried since the last
// step, or whose trigger flag changed, in scene order.
void PhysicsSystem::State::sync_colliders() {
    for (int c : queued_colliders) {
        if (!col(c).queued) continue;  // freed since it was queued, or queued twice
        col(c).queued = false;
        step_colliders.push_back(c);
    }
    queued_colliders.clear();
    sort_unique(step_colliders, [this](int a, int b) { return collider_before(a, b); });
    for (int i : step_colliders) {
        ColliderRec& c = col(i);
        const Node& n = node(c.node);
        bool active = n.object->active_in_hierarchy() && (c.body < 0 || body(c.body).body);
        if (!active) {
            if (c.live) drop_collider(c);
            continue;
        }
        bool trigger = c.collider->is_trigger();
        bool set_up = !c.live || (n.touched && n.reshaped) || trigger != c.trigger;
        c.trigger = trigger;
        if (set_up) make_shape(c);
        if (c.body >= 0)
            sync_carried_collider(i, set_up);
        else
            sync_static_collider(i, set_up);
        c.live = true;
    }
    step_colliders.clear();
}

// A collider on a body: its fixture sits in the body's frame, so only a move relative to the
// body remakes it.
void PhysicsSystem::State::sync_carried_collider(int index, bool set_up) {
    ColliderRec& c = col(index);
    const Node& n = node(c.node);
    const BodyRec& b = body(c.body);
    if (set_up || (n.touched && n.rel_moved)) {
        b2Transform body_xf = node_world(node(b.node));
        c.rel = b2MulT(body_xf, node_world(n));
        make_fixture(index);
    }
    // The tree follows bodies after each step (find_overlaps); a new proxy needs a box now.
    if (c.proxy == b2_nullNode) {
        c.world = b2Mul(b.body->GetTransform(), c.rel);
        c.shape()->ComputeAABB(&c.aabb, c.world, 0);
        c.proxy = tree.CreateProxy(c.aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
    }
}

// A collider outside any body: on the ground body, in the tree of static solids or with the
// moving colliders if it is a trigger.
void PhysicsSystem::State::sync_static_collider(int index, bool set_up) {
    ColliderRec& c = col(index);
    const Node& n = node(c.node);
    if (!set_up && !(n.touched && n.moved)) return;
    c.world = node_world(n);
    make_fixture(index);
    c.shape()->ComputeAABB(&c.aabb, c.world, 0);
    bool solid = !c.trigger;
    if (c.proxy != b2_nullNode && c.in_solids != solid) {  // it became or stopped being a trigger
        tree_of(c).DestroyProxy(c.proxy);
        c.proxy = b2_nullNode;
    }
    c.in_solids = solid;
    if (c.proxy == b2_nullNode)
        c.proxy = tree_of(c).CreateProxy(c.aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
    else
        tree_of(c).MoveProxy(c.proxy, c.aabb, b2Vec2_zero);
}

// Poses of the bodies that physics moved, back into the world (not traced: nobody set them).
void PhysicsSystem::State::pull_poses(World& w) {
    for (int i : body_order) {
        BodyRec& b = body(i);
        if (!b.body || b.kinematic || !b.body->IsAwake()) continue;
        Node& n = node(b.node);
        const b2Transform& xf = b.body->GetTransform();
        Vec3 p = n.object->position();
        w.set_pose_from_physics(*n.object, Vec3{xf.p.x, p.y, xf.p.y}, Quat::from_yaw(rad_to_deg(-xf.q.GetAngle())));
        // Remember the pose physics gave it, so the next step does not take it for a teleport.
        n.local_position = n.object->local_position();
        n.local_rotation = n.object->local_rotation();
    }
}

void PhysicsSystem::State::find_overlaps() {
    found.clear();
    // Colliders carried by bodies have moved with them.
    for (int i : carried) {
        ColliderRec& c = col(i);
        if (!c.live) continue;
        c.world = b2Mul(body(c.body).body->GetTransform(), c.rel);
        c.shape()->ComputeAABB(&c.aabb, c.world, 0);
        tree.MoveProxy(c.proxy, c.aabb, b2Vec2_zero);
    }
    struct Query {
        State* s;
        b2DynamicTree* in;
        int self;
        bool QueryCallback(int32 proxy) {
            int other = static_cast<int>(reinterpret_cast<std::intptr_t>(in->GetUserData(proxy)));
            if (other == self) return true;
            const ColliderRec& a = s->col(self);
            const ColliderRec& b = s->col(other);
            if (!a.trigger && !b.trigger) return true;
            if (b.body >= 0 && b.body == a.body) return true;  // parts of one body do not meet
            if (!b2TestOverlap(a.shape(), 0, b.shape(), 0, a.world, b.world)) return true;
            // The trigger first; of two triggers the earlier in scene order.
            bool a_first = a.trigger && (!b.trigger || s->collider_before(self, other));
            s->found.push_back(a_first ? Pair{self, other} : Pair{other, self});
            return true;
        }
    };
    for (int i : carried) {
        const ColliderRec& c = col(i);
        if (!c.live) continue;
        Query q{this, &tree, i};
        tree.Query(&q, c.aabb);
        if (c.trigger) {
            Query qs{this, &solids, i};
            solids.Query(&qs, c.aabb);
        }
    }
    if (found.empty()) return;
    auto by_order = [&](const Pair& a, const Pair& b) {
        if (a.trigger != b.trigger) return collider_before(a.trigger, b.trigger);
        return a.other != b.other && collider_before(a.other, b.other);
    };
    std::sort(found.begin(), found.end(), by_order);
    // Two bodies' colliders find each other from both sides.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Pair& a, const Pair& b) { return a.trigger == b.trigger && a.other == b.other; }),
                found.end());
}

void PhysicsSystem::State::deliver(World& w) {
    deliver_overlaps(w);
    if (!contacts.begins.empty()) deliver_collision_begins(w);
}

// Hands one event to both sides (and to the bodies that carry them), while both are still on.
void PhysicsSystem::State::hand_to_both(World& w, int ia, int ib, void (World::*dispatch)(GameObject&, Collider&)) {
    auto carrier_object = [&](const ColliderRec& c) -> GameObject* {
        if (c.body < 0) return nullptr;
        GameObject* o = node(body(c.body).node).object;
        return o == node(c.node).object ? nullptr : o;
    };
    const ColliderRec& a = col(ia);
    const ColliderRec& b = col(ib);
    GameObject& oa = *node(a.node).object;
    GameObject& ob = *node(b.node).object;
    if (!oa.active_in_hierarchy() || !ob.active_in_hierarchy()) return;
    (w.*dispatch)(oa, *b.collider);
    if (GameObject* ca = carrier_object(a)) (w.*dispatch)(*ca, *b.collider);
    if (!ob.active_in_hierarchy()) return;
    (w.*dispatch)(ob, *a.collider);
    if (GameObject* cb = carrier_object(b)) (w.*dispatch)(*cb, *a.collider);
}

// Entries of the pairs new this step, then stays of the ones that continue.
void PhysicsSystem::State::deliver_overlaps(World& w) {
    auto object_of = [&](const ColliderRec& c) -> GameObject& { return *node(c.node).object; };
    found_keys.clear();
    for (const Pair& p : found) found_keys.push_back({col(p.trigger).uid, col(p.other).uid});
    auto was_overlapping = [&](const PairKey& k) {
        return std::binary_search(overlapping.begin(), overlapping.end(), k);
    };
    for (std::size_t i = 0; i < found.size(); ++i)
        if (!was_overlapping(found_keys[i]))
            hand_to_both(w, found[i].trigger, found[i].other, &World::dispatch_trigger_enter);
    for (std::size_t i = 0; i < found.size(); ++i)
        if (was_overlapping(found_keys[i]))
            hand_to_both(w, found[i].trigger, found[i].other, &World::dispatch_trigger_stay);

    // Remember the pairs whose sides are still on: one switched off meanwhile starts anew.
    overlapping.clear();
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (object_of(col(found[i].trigger)).active_in_hierarchy() &&
            object_of(col(found[i].other)).active_in_hierarchy())
            overlapping.push_back(found_keys[i]);
    }
    std::sort(overlapping.begin(), overlapping.end());
}

// The collision begins Box2D queued during its step, in scene order.
void PhysicsSystem::State::deliver_collision_begins(World& w) {
    begins.swap(contacts.begins);
    contacts.begins.clear();
    for (auto& [a, b] : begins)
        if (collider_before(b, a)) std::swap(a, b);
    std::stable_sort(begins.begin(), begins.end(), [&](const auto& x, const auto& y) {
        if (x.first != y.first) return collider_before(x.first, y.first);
        return x.second != y.second && collider_before(x.second, y.second);
    });
    for (const auto& [a, b] : begins) hand_to_both(w, a, b, &World::dispatch_collision_enter);
    begins.clear();
}

// The step's flags go back to rest on the nodes it touched.
void PhysicsSystem::State::end_step() {
    for (int i : touched_nodes) {
        Node& n = node(i);
        n.touched = n.moved = n.rel_moved = n.reshaped = n.pose_changed = n.scale_changed = false;
    }
    touched_nodes.clear();
}

void PhysicsSystem::sync(World& world) {
    State& s = *state_;
    if (&world != s.world) throw EngineError("physics: synced with a world it does not serve");
    for (b2Body* gone : s.gone_bodies) s.b2->DestroyBody(gone);
    if (!s.gone_bodies.empty()) s.box2d_changed = true;
    s.gone_bodies.clear();
    s.update_nodes();
    s.sync_bodies();
    s.sync_colliders();
}

void PhysicsSystem::step(World& world, float dt) {
    State& s = *state_;
    if (&world != s.world) throw EngineError("physics: stepped with a world it does not serve");
    // A world of static fixtures alone, unchanged since its last step, has nothing to
    // simulate: not stepping it spares Box2D's step its clock reads and set-up (an empty
    // scene's or a menu's step was mostly those). Any other world steps as always.
    if (s.b2->GetBodyCount() > 1 || s.box2d_changed) {
        s.b2->Step(dt, 8, 3);
        s.box2d_changed = false;
    }
    s.pull_poses(world);
    s.find_overlaps();
    s.deliver(world);
    s.end_step();
}

b2Body* PhysicsSystem::body_of(const GameObject& object) const {
    const State& s = *state_;
    int n = s.node_index(object);
    if (n < 0) return nullptr;
    int b = s.nodes[static_cast<std::size_t>(n)].body;
    return b < 0 ? nullptr : s.bodies[static_cast<std::size_t>(b)].body;
}

void PhysicsSystem::set_body_tuning(BodyTuning tuning) { state_->body_tuning = std::move(tuning); }

}  // namespace sr
