#include "engine/physics/physics_system.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/physics/colliders.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"

namespace sr {

namespace {

constexpr float deg_to_rad = b2_pi / 180.0f;
constexpr float min_half_extent = 0.005f;  // Box2D needs a polygon with some area

struct Key {
    ObjectId object;
    std::uint32_t component = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = (std::uint64_t{k.object.slot} << 32) ^ k.object.generation;
        return std::hash<std::uint64_t>{}(h * 31 + k.component);
    }
};

Key key_of(const Component& c) { return Key{c.game_object().id(), c.component_index()}; }

// Engine pose (x/z plane, yaw clockwise from north) to Box2D (x/y, angle counter-clockwise).
b2Transform to_b2(Vec3 position, Quat rotation) {
    return b2Transform(b2Vec2(position.x, position.z), b2Rot(-rotation.yaw() * deg_to_rad));
}

// An object in the chain of something physical: a collider's or a body's object, or an
// ancestor of one. Kept in scene order, so a parent always comes before its children.
struct Node {
    GameObject* object = nullptr;  // valid until the next rebuild (objects go only at frame end)
    ObjectId id;
    int parent = -1;
    int body = -1;  // the body record on this very object, or -1
    Vec3 local_position{};
    Quat local_rotation{};
    Vec3 local_scale{1, 1, 1};
    float scale_x = 1.0f, scale_z = 1.0f;  // world scale in the ground plane
    bool fresh = true;                    // not seen by a step yet
    bool dirty = false;                   // the logic or an animation set its pose
    bool active = false;
    bool moved = false;      // its world pose changed since the last step
    bool rel_moved = false;  // its pose relative to the body that carries it changed
    bool reshaped = false;   // a scale on its chain changed
};

struct BodyRec {
    Key key;
    RigidBody* rigid_body = nullptr;
    int node = -1;
    b2Body* body = nullptr;
    bool kinematic = false;  // what the Box2D body was made
    bool vehicle = false;
};

// Lets a Box2D fixture name its collider record, wherever the records vector moves it.
struct FixtureTag {
    int collider = -1;
};

struct ColliderRec {
    Key key;
    std::uint64_t uid = 0;
    Collider* collider = nullptr;
    int node = -1;
    int body = -1;   // carrying body record, -1 static
    int order = 0;   // scene order
    bool trigger = false;
    bool circle = false;
    b2PolygonShape polygon;  // in the collider object's frame
    b2CircleShape disc;
    b2Transform rel;    // collider object relative to the carrying body
    b2Transform world;  // collider object in the world
    b2AABB aabb;
    b2Fixture* fixture = nullptr;
    std::unique_ptr<FixtureTag> tag;
    int proxy = b2_nullNode;
    bool live = false;  // active this step and set up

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

struct VehicleRec {
    VehicleDrive* drive = nullptr;
    int body = -1;
};

struct CameraRec {
    ChaseCameraImpl* camera = nullptr;
    GameObject* object = nullptr;
};

struct ControlsRec {
    OnScreenControls* controls = nullptr;
    GameObject* object = nullptr;
};

class ContactQueue : public b2ContactListener {
public:
    // Runs inside b2World::Step: it only records the pair; the world is changed after the step.
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<FixtureTag*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<FixtureTag*>(contact->GetFixtureB()->GetUserData().pointer);
        if (a && b) begins.push_back({a->collider, b->collider});
    }
    std::vector<std::pair<int, int>> begins;
};

}  // namespace

struct PhysicsSystem::State {
    World* world = nullptr;
    std::unique_ptr<b2World> b2 = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    ContactQueue contacts;
    b2DynamicTree tree;
    std::uint64_t version = ~std::uint64_t{0};
    std::uint64_t next_uid = 1;

    std::vector<Node> nodes;
    std::unordered_map<std::uint64_t, int> node_of;  // object id -> node, for the pose listener
    b2Body* ground = nullptr;                         // carries every static solid collider
    std::vector<BodyRec> bodies;
    std::vector<ColliderRec> colliders;
    std::vector<int> carried;  // colliders carried by bodies: the ones that move
    std::vector<VehicleRec> vehicles;
    std::vector<CameraRec> cameras;
    std::vector<ControlsRec> controls;

    std::vector<PairKey> overlapping;  // sorted; the pairs of the last step
    std::vector<Pair> found;            // scratch
    std::vector<PairKey> found_keys;    // scratch

    State() { make_world(); }

    void make_world() {
        b2 = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        b2->SetContactListener(&contacts);
        b2BodyDef def;
        ground = b2->CreateBody(&def);
    }
    static std::uint64_t id_key(ObjectId id) { return (std::uint64_t{id.slot} << 32) | id.generation; }
    void moved_by_logic(GameObject& o) {
        auto it = node_of.find(id_key(o.id()));
        if (it != node_of.end() && static_cast<std::size_t>(it->second) < nodes.size())
            nodes[static_cast<std::size_t>(it->second)].dirty = true;
    }

    void rebuild(World& w);
    void drop_collider(ColliderRec& c);
    void drop_body(BodyRec& b);
    void update_nodes();
    void sync_bodies();
    void sync_colliders();
    void make_shape(ColliderRec& c);
    void make_fixture(ColliderRec& c);
    void pull_poses(World& w);
    void find_overlaps();
    void deliver(World& w);
    void reset();

    b2Transform node_world(const Node& n) const { return to_b2(n.object->position(), n.object->rotation()); }
};

PhysicsSystem::PhysicsSystem(World& world) : state_(std::make_unique<State>()) {
    state_->world = &world;
    State* s = state_.get();
    world.add_pose_listener([s](GameObject& o) { s->moved_by_logic(o); });
}

PhysicsSystem::~PhysicsSystem() {
    // Fixtures point at tags owned by the records: the Box2D world goes first.
    state_->b2.reset();
}

std::size_t PhysicsSystem::overlap_count() const { return state_->overlapping.size(); }

void PhysicsSystem::scene_changed(World& world) {
    if (&world != state_->world) throw EngineError("physics: told of a scene change in a world it does not serve");
    state_->reset();
}

void PhysicsSystem::State::reset() {
    for (auto& c : colliders)
        if (c.proxy != b2_nullNode) tree.DestroyProxy(c.proxy);
    b2.reset();
    make_world();
    contacts.begins.clear();
    nodes.clear();
    node_of.clear();
    bodies.clear();
    colliders.clear();
    carried.clear();
    vehicles.clear();
    cameras.clear();
    controls.clear();
    overlapping.clear();
    version = ~std::uint64_t{0};
}

void PhysicsSystem::State::drop_collider(ColliderRec& c) {
    if (c.fixture) {
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
    }
    if (c.proxy != b2_nullNode) {
        tree.DestroyProxy(c.proxy);
        c.proxy = b2_nullNode;
    }
    c.live = false;
}

void PhysicsSystem::State::drop_body(BodyRec& b) {
    if (b.body) b2->DestroyBody(b.body);
    b.body = nullptr;
}

// Re-reads which objects carry bodies, colliders, vehicles and cameras, keeping the Box2D
// bodies and fixtures of the ones that are still there (so contacts do not begin again).
void PhysicsSystem::State::rebuild(World& w) {
    std::vector<Node> new_nodes;
    std::vector<BodyRec> new_bodies;
    std::vector<ColliderRec> new_colliders;
    std::vector<VehicleRec> new_vehicles;
    cameras.clear();
    controls.clear();

    node_of.clear();
    std::unordered_map<std::uint64_t, const Node*> old_nodes;
    for (const Node& n : nodes) old_nodes[id_key(n.id)] = &n;

    auto ensure_node = [&](auto& self, GameObject& o) -> int {
        auto it = node_of.find(id_key(o.id()));
        if (it != node_of.end()) return it->second;
        int parent = -1;
        if (GameObject* p = o.parent().get()) parent = self(self, *p);
        Node n;
        auto old = old_nodes.find(id_key(o.id()));
        if (old != old_nodes.end()) {
            n = *old->second;
            n.body = -1;
        }
        n.object = &o;
        n.id = o.id();
        n.parent = parent;
        new_nodes.push_back(n);
        int index = static_cast<int>(new_nodes.size()) - 1;
        node_of[id_key(o.id())] = index;
        return index;
    };

    std::vector<std::pair<Collider*, GameObject*>> found_colliders;
    std::vector<std::pair<VehicleDrive*, GameObject*>> found_vehicles;
    w.for_each_object([&](GameObject& o) {
        for (const auto& component : o.components()) {
            Component* c = component.get();
            if (auto* rb = dynamic_cast<RigidBody*>(c)) {
                int node = ensure_node(ensure_node, o);
                if (new_nodes[static_cast<std::size_t>(node)].body >= 0) continue;  // one body per object
                BodyRec b;
                b.key = key_of(*rb);
                b.rigid_body = rb;
                b.node = node;
                new_bodies.push_back(b);
                new_nodes[static_cast<std::size_t>(node)].body = static_cast<int>(new_bodies.size()) - 1;
            } else if (auto* col = dynamic_cast<Collider*>(c)) {
                ensure_node(ensure_node, o);
                found_colliders.emplace_back(col, &o);
            } else if (auto* v = dynamic_cast<VehicleDrive*>(c)) {
                found_vehicles.emplace_back(v, &o);
            } else if (auto* cam = dynamic_cast<ChaseCameraImpl*>(c)) {
                cameras.push_back({cam, &o});
            } else if (auto* ctl = dynamic_cast<OnScreenControls*>(c)) {
                controls.push_back({ctl, &o});
            }
        }
    });

    // Carry the Box2D bodies over.
    std::unordered_map<Key, BodyRec*, KeyHash> old_bodies;
    for (BodyRec& b : bodies) old_bodies[b.key] = &b;
    for (BodyRec& b : new_bodies) {
        auto it = old_bodies.find(b.key);
        if (it == old_bodies.end()) continue;
        b.body = it->second->body;
        b.kinematic = it->second->kinematic;
        it->second->body = nullptr;
    }
    for (auto& [drive, object] : found_vehicles) {
        auto it = node_of.find(id_key(object->id()));
        int body = it == node_of.end() ? -1 : new_nodes[static_cast<std::size_t>(it->second)].body;
        if (body < 0) continue;  // a vehicle without a rigid body on its object does not drive
        new_bodies[static_cast<std::size_t>(body)].vehicle = true;
        new_vehicles.push_back({drive, body});
    }

    // Carry the colliders over; one whose carrying body changed starts afresh.
    std::unordered_map<Key, ColliderRec*, KeyHash> old_colliders;
    for (ColliderRec& c : colliders) old_colliders[c.key] = &c;
    int order = 0;
    for (auto& [col, object] : found_colliders) {
        ColliderRec c;
        c.key = key_of(*col);
        c.collider = col;
        c.order = order++;
        c.node = node_of.at(id_key(object->id()));
        for (int n = c.node; n >= 0; n = new_nodes[static_cast<std::size_t>(n)].parent) {
            if (new_nodes[static_cast<std::size_t>(n)].body >= 0) {
                c.body = new_nodes[static_cast<std::size_t>(n)].body;
                break;
            }
        }
        auto it = old_colliders.find(c.key);
        if (it != old_colliders.end()) {
            ColliderRec& old = *it->second;
            bool same_carrier = old.body < 0 ? c.body < 0
                                             : (c.body >= 0 && new_bodies[static_cast<std::size_t>(c.body)].key ==
                                                                   bodies[static_cast<std::size_t>(old.body)].key);
            c.uid = old.uid;
            if (same_carrier) {
                c.trigger = old.trigger;
                c.circle = old.circle;
                c.polygon = old.polygon;
                c.disc = old.disc;
                c.rel = old.rel;
                c.world = old.world;
                c.aabb = old.aabb;
                c.fixture = old.fixture;
                c.tag = std::move(old.tag);
                c.proxy = old.proxy;
                c.live = old.live;
                old.fixture = nullptr;
                old.proxy = b2_nullNode;
            }
        } else {
            c.uid = next_uid++;
        }
        if (!c.tag) c.tag = std::make_unique<FixtureTag>();
        new_colliders.push_back(std::move(c));
    }

    // What is gone: fixtures first, then bodies (which may still carry them).
    for (ColliderRec& c : colliders) drop_collider(c);
    for (BodyRec& b : bodies) drop_body(b);

    nodes = std::move(new_nodes);
    bodies = std::move(new_bodies);
    colliders = std::move(new_colliders);
    vehicles = std::move(new_vehicles);
    carried.clear();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (colliders[i].body >= 0) carried.push_back(static_cast<int>(i));
        colliders[i].tag->collider = static_cast<int>(i);
        if (colliders[i].proxy != b2_nullNode) {
            // The tree keeps record indices: refresh them by re-creating the proxy.
            tree.DestroyProxy(colliders[i].proxy);
            colliders[i].proxy = tree.CreateProxy(colliders[i].aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
        }
    }
    version = w.structure_version();
}

// Active flags, and which poses and scales the logic or an animation changed since the last step.
void PhysicsSystem::State::update_nodes() {
    for (Node& n : nodes) {
        const Node* p = n.parent >= 0 ? &nodes[static_cast<std::size_t>(n.parent)] : nullptr;
        GameObject& o = *n.object;
        n.active = o.active_self() && (!p || p->active);
        bool pose_changed = false, scale_changed = false;
        if (n.fresh || n.dirty) {  // only what the pose listener reported can have moved
            Vec3 lp = o.local_position(), ls = o.local_scale();
            Quat lr = o.local_rotation();
            pose_changed = n.fresh || !(lp == n.local_position) || !(lr == n.local_rotation);
            scale_changed = n.fresh || !(ls == n.local_scale);
            n.local_position = lp;
            n.local_rotation = lr;
            n.local_scale = ls;
            n.dirty = false;
        }
        n.moved = pose_changed || scale_changed || (p && p->moved);
        n.reshaped = scale_changed || (p && p->reshaped);
        if (n.reshaped) {
            n.scale_x = std::fabs(n.local_scale.x) * (p ? p->scale_x : 1.0f);
            n.scale_z = std::fabs(n.local_scale.z) * (p ? p->scale_z : 1.0f);
        }
        bool own_body = n.body >= 0;
        n.rel_moved = n.reshaped || (!own_body && (pose_changed || (p && p->rel_moved)));
        n.fresh = false;
    }
}

void PhysicsSystem::State::sync_bodies() {
    for (BodyRec& b : bodies) {
        const Node& n = nodes[static_cast<std::size_t>(b.node)];
        if (!n.active) {
            if (b.body) {
                for (ColliderRec& c : colliders)
                    if (c.body >= 0 && &bodies[static_cast<std::size_t>(c.body)] == &b) drop_collider(c);
                drop_body(b);
            }
            continue;
        }
        bool held = b.rigid_body->is_kinematic();
        if (!b.body) {
            b2Transform xf = node_world(n);
            b2BodyDef def;
            def.type = held ? b2_kinematicBody : b2_dynamicBody;
            def.position = xf.p;
            def.angle = xf.q.GetAngle();
            // Nothing holds a loose body to the ground but this; vehicles grip by themselves.
            def.linearDamping = b.vehicle ? 0.0f : 2.0f;
            def.angularDamping = b.vehicle ? 0.0f : 2.0f;
            def.bullet = b.vehicle;
            b.body = b2->CreateBody(&def);
            b.kinematic = held;
            continue;
        }
        if (n.moved) {  // a teleport by the logic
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
}

void PhysicsSystem::State::make_shape(ColliderRec& c) {
    const Node& n = nodes[static_cast<std::size_t>(c.node)];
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
void PhysicsSystem::State::make_fixture(ColliderRec& c) {
    if (c.fixture) {
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
    }
    if (c.trigger) return;
    // A body's fixture sits in the body's frame; a static one on the ground body, in the world's.
    b2Body* carrier = c.body >= 0 ? bodies[static_cast<std::size_t>(c.body)].body : ground;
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
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(c.tag.get());
    c.fixture = carrier->CreateFixture(&def);
}

void PhysicsSystem::State::sync_colliders() {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& c = colliders[i];
        const Node& n = nodes[static_cast<std::size_t>(c.node)];
        bool active = n.active && (c.body < 0 || bodies[static_cast<std::size_t>(c.body)].body);
        if (!active) {
            if (c.live) drop_collider(c);
            continue;
        }
        bool trigger = c.collider->is_trigger();
        bool set_up = !c.live || n.reshaped || trigger != c.trigger;
        c.trigger = trigger;
        if (set_up) make_shape(c);
        if (c.body >= 0) {
            const BodyRec& b = bodies[static_cast<std::size_t>(c.body)];
            if (set_up || n.rel_moved) {
                b2Transform body_xf = node_world(nodes[static_cast<std::size_t>(b.node)]);
                c.rel = b2MulT(body_xf, node_world(n));
                make_fixture(c);
            }
            // The tree follows bodies after each step (find_overlaps); a new proxy needs a box now.
            if (c.proxy == b2_nullNode) {
                c.world = b2Mul(b.body->GetTransform(), c.rel);
                c.shape()->ComputeAABB(&c.aabb, c.world, 0);
                c.proxy = tree.CreateProxy(c.aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
            }
        } else if (set_up || n.moved) {
            c.world = node_world(n);
            make_fixture(c);
            c.shape()->ComputeAABB(&c.aabb, c.world, 0);
            if (c.proxy == b2_nullNode)
                c.proxy = tree.CreateProxy(c.aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
            else
                tree.MoveProxy(c.proxy, c.aabb, b2Vec2_zero);
        }
        c.live = true;
    }
}

// Poses of the bodies that physics moved, back into the world (not traced: nobody set them).
void PhysicsSystem::State::pull_poses(World& w) {
    for (BodyRec& b : bodies) {
        if (!b.body || b.kinematic || !b.body->IsAwake()) continue;
        Node& n = nodes[static_cast<std::size_t>(b.node)];
        const b2Transform& xf = b.body->GetTransform();
        Vec3 p = n.object->position();
        w.set_pose_from_physics(*n.object, Vec3{xf.p.x, p.y, xf.p.y}, Quat::from_yaw(-xf.q.GetAngle() / deg_to_rad));
        // Remember the pose physics gave it, so the next step does not take it for a teleport.
        n.local_position = n.object->local_position();
        n.local_rotation = n.object->local_rotation();
    }
}

void PhysicsSystem::State::find_overlaps() {
    found.clear();
    // Colliders carried by bodies have moved with them.
    for (int i : carried) {
        ColliderRec& c = colliders[static_cast<std::size_t>(i)];
        if (!c.live) continue;
        c.world = b2Mul(bodies[static_cast<std::size_t>(c.body)].body->GetTransform(), c.rel);
        c.shape()->ComputeAABB(&c.aabb, c.world, 0);
        tree.MoveProxy(c.proxy, c.aabb, b2Vec2_zero);
    }
    struct Query {
        State* s;
        int self;
        bool QueryCallback(int32 proxy) {
            int other = static_cast<int>(reinterpret_cast<std::intptr_t>(s->tree.GetUserData(proxy)));
            if (other == self) return true;
            const ColliderRec& a = s->colliders[static_cast<std::size_t>(self)];
            const ColliderRec& b = s->colliders[static_cast<std::size_t>(other)];
            if (!a.trigger && !b.trigger) return true;
            if (b.body >= 0 && b.body == a.body) return true;  // parts of one body do not meet
            if (!b2TestOverlap(a.shape(), 0, b.shape(), 0, a.world, b.world)) return true;
            // The trigger first; of two triggers the earlier in scene order.
            bool a_first = a.trigger && (!b.trigger || a.order < b.order);
            s->found.push_back(a_first ? Pair{self, other} : Pair{other, self});
            return true;
        }
    };
    for (int i : carried) {
        const ColliderRec& c = colliders[static_cast<std::size_t>(i)];
        if (!c.live) continue;
        Query q{this, i};
        tree.Query(&q, c.aabb);
    }
    auto by_order = [&](const Pair& a, const Pair& b) {
        int ta = colliders[static_cast<std::size_t>(a.trigger)].order, tb = colliders[static_cast<std::size_t>(b.trigger)].order;
        if (ta != tb) return ta < tb;
        return colliders[static_cast<std::size_t>(a.other)].order < colliders[static_cast<std::size_t>(b.other)].order;
    };
    std::sort(found.begin(), found.end(), by_order);
    // Two bodies' colliders find each other from both sides.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Pair& a, const Pair& b) { return a.trigger == b.trigger && a.other == b.other; }),
                found.end());
}

void PhysicsSystem::State::deliver(World& w) {
    auto carrier_object = [&](const ColliderRec& c) -> GameObject* {
        if (c.body < 0) return nullptr;
        GameObject* o = nodes[static_cast<std::size_t>(bodies[static_cast<std::size_t>(c.body)].node)].object;
        return o == nodes[static_cast<std::size_t>(c.node)].object ? nullptr : o;
    };
    auto object_of = [&](const ColliderRec& c) -> GameObject& { return *nodes[static_cast<std::size_t>(c.node)].object; };
    // Hands one event to both sides (and to the bodies that carry them), while both are still on.
    auto both = [&](const ColliderRec& a, const ColliderRec& b, void (World::*dispatch)(GameObject&, Collider&)) {
        GameObject& oa = object_of(a);
        GameObject& ob = object_of(b);
        if (!oa.active_in_hierarchy() || !ob.active_in_hierarchy()) return;
        (w.*dispatch)(oa, *b.collider);
        if (GameObject* ca = carrier_object(a)) (w.*dispatch)(*ca, *b.collider);
        if (!ob.active_in_hierarchy()) return;
        (w.*dispatch)(ob, *a.collider);
        if (GameObject* cb = carrier_object(b)) (w.*dispatch)(*cb, *a.collider);
    };

    found_keys.clear();
    for (const Pair& p : found)
        found_keys.push_back({colliders[static_cast<std::size_t>(p.trigger)].uid, colliders[static_cast<std::size_t>(p.other)].uid});
    auto was_overlapping = [&](const PairKey& k) { return std::binary_search(overlapping.begin(), overlapping.end(), k); };
    for (std::size_t i = 0; i < found.size(); ++i)
        if (!was_overlapping(found_keys[i]))
            both(colliders[static_cast<std::size_t>(found[i].trigger)], colliders[static_cast<std::size_t>(found[i].other)],
                 &World::dispatch_trigger_enter);
    for (std::size_t i = 0; i < found.size(); ++i)
        if (was_overlapping(found_keys[i]))
            both(colliders[static_cast<std::size_t>(found[i].trigger)], colliders[static_cast<std::size_t>(found[i].other)],
                 &World::dispatch_trigger_stay);

    // Remember the pairs whose sides are still on: one switched off meanwhile starts anew.
    overlapping.clear();
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (object_of(colliders[static_cast<std::size_t>(found[i].trigger)]).active_in_hierarchy() &&
            object_of(colliders[static_cast<std::size_t>(found[i].other)]).active_in_hierarchy())
            overlapping.push_back(found_keys[i]);
    }
    std::sort(overlapping.begin(), overlapping.end());

    std::vector<std::pair<int, int>> begins = std::move(contacts.begins);
    contacts.begins.clear();
    for (auto& [a, b] : begins)
        if (colliders[static_cast<std::size_t>(b)].order < colliders[static_cast<std::size_t>(a)].order) std::swap(a, b);
    std::stable_sort(begins.begin(), begins.end(), [&](const auto& x, const auto& y) {
        int xa = colliders[static_cast<std::size_t>(x.first)].order, ya = colliders[static_cast<std::size_t>(y.first)].order;
        if (xa != ya) return xa < ya;
        return colliders[static_cast<std::size_t>(x.second)].order < colliders[static_cast<std::size_t>(y.second)].order;
    });
    for (const auto& [a, b] : begins)
        both(colliders[static_cast<std::size_t>(a)], colliders[static_cast<std::size_t>(b)], &World::dispatch_collision_enter);
}

void PhysicsSystem::fixed_step(World& world, std::int64_t step_ns) {
    State& s = *state_;
    if (&world != s.world) throw EngineError("physics: stepped with a world it does not serve");
    float dt = static_cast<float>(step_ns) / 1e9f;
    if (world.structure_version() != s.version) s.rebuild(world);
    s.update_nodes();
    s.sync_bodies();
    s.sync_colliders();

    int scheme = 0;
    for (const ControlsRec& c : s.controls) {
        if (c.object->active_in_hierarchy()) {
            scheme = c.controls->scheme();
            break;
        }
    }
    const Input& input = Engine::current().input();
    for (const VehicleRec& v : s.vehicles) {
        const BodyRec& b = s.bodies[static_cast<std::size_t>(v.body)];
        if (!b.body) continue;
        v.drive->drive(*b.body, input, scheme, b.kinematic, dt);
    }

    s.b2->Step(dt, 8, 3);
    s.pull_poses(world);
    s.find_overlaps();
    s.deliver(world);

    for (const CameraRec& c : s.cameras)
        if (c.object->active_in_hierarchy()) c.camera->follow(dt);
}

}  // namespace sr
