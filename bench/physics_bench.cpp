// One physics step with one moving vehicle among 200 solid and 30 trigger boxes: the cost of
// syncing bodies, stepping Box2D, finding trigger overlaps and delivering their events.
#include <benchmark/benchmark.h>
#include <box2d/b2_timer.h>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"

namespace {

sr::BoxCollider& add_box(sr::GameObject& o, float w, float d, bool trigger) {
    auto& b = o.add_component<sr::BoxCollider>();
    b.width = w;
    b.depth = d;
    b.set_trigger(trigger);
    return b;
}

// A city block grid: 200 buildings, 30 zones along the streets, and a bus driving in circles.
void build_city(sr::Engine& e, bool bus_in_zone) {
    sr::Ref<sr::GameObject> buildings = e.create_object("Buildings");
    for (int i = 0; i < 200; ++i) {
        sr::Ref<sr::GameObject> b = e.create_object("B" + std::to_string(i), buildings);
        b->set_local_position({static_cast<float>(i % 20) * 40.0f, 0, static_cast<float>(i / 20) * 40.0f});
        add_box(*b, 20, 20, false);
    }
    sr::Ref<sr::GameObject> zones = e.create_object("Zones");
    for (int i = 0; i < 30; ++i) {
        sr::Ref<sr::GameObject> z = e.create_object("Z" + std::to_string(i), zones);
        z->set_local_position(
            {20.0f + static_cast<float>(i % 10) * 40.0f, 0, 20.0f + static_cast<float>(i / 10) * 40.0f});
        add_box(*z, 6, 12, true);
    }
    sr::Ref<sr::GameObject> bus = e.create_object("Bus");
    bus->set_local_position({bus_in_zone ? 20.0f : 30.0f, 0, 20.0f});
    bus->add_component<sr::RigidBody>().set_kinematic(bus_in_zone);
    add_box(*bus, 3, 10, false);
    bus->add_component<sr::VehicleDrive>();
}

void physics_step(benchmark::State& state, bool held_in_zone) {
    sr::Engine engine;
    engine.register_scene("City", [&](sr::Engine& e) { build_city(e, held_in_zone); });
    engine.open_scene("City");
    engine.input().set_key("up", true);
    engine.input().set_key("right", true);
    for (int i = 0; i < 50; ++i) engine.simulate_fixed_step();  // bodies made, moving
    for (auto _ : state) engine.simulate_fixed_step();
    state.counters["overlaps"] = static_cast<double>(engine.physics().overlap_count());
}

void BM_PhysicsStepDriving(benchmark::State& state) { physics_step(state, false); }
void BM_PhysicsStepHeldInZone(benchmark::State& state) { physics_step(state, true); }

BENCHMARK(BM_PhysicsStepDriving);
BENCHMARK(BM_PhysicsStepHeldInZone);

}  // namespace

namespace {

// What one clock read inside Box2D's step costs here: a b2Timer made (one read) and asked for
// its time (another). A step with a body in the world makes 17 of them; the library offers
// no way to turn them off short of a patched build.
void BM_Box2DClockReadPair(benchmark::State& state) {
    float total = 0;
    for (auto _ : state) {
        b2Timer timer;
        total += timer.GetMilliseconds();
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_Box2DClockReadPair);

}  // namespace
