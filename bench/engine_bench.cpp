// The engine's own costs: one frame with 50 behaviours doing trivial work, and scheduling
// and running 10,000 delayed calls.
#include <benchmark/benchmark.h>

#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scheduler.h"
#include "platform/scene.h"

namespace sr {
namespace {

class Spinner : public Behaviour {
public:
    static void describe(Describe<Spinner>& d) { d.method("Ping", &Spinner::Ping); }
    void on_update() override { turns += 1; }
    void on_fixed_update() override { turns += 1; }
    void Ping() { ++pings; }
    int turns = 0;
    int pings = 0;
};

// Both benchmarks call this at every start, and the library may start one several times while it
// settles the iteration count, so the same name is added more than once.
void register_spinner() { BehaviourRegistry::instance().add<Spinner>("BenchSpinner"); }

void BM_FrameWith50Behaviours(benchmark::State& state) {
    register_spinner();
    Engine engine;
    engine.register_scene("Bench", [](Engine& e) {
        // Each spinner sits under a parent of its own, so the frame covers 100 objects, of which
        // 50 carry a behaviour.
        for (int i = 0; i < 50; ++i) {
            Ref<GameObject> parent = e.create_object("Group" + std::to_string(i));
            e.create_object("Spinner", parent)->add_component<Spinner>();
        }
    });
    engine.open_scene("Bench");
    for (auto _ : state) engine.run_frame();
    // Items are behaviours, not frames: 1,000 iterations count as 50,000.
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_FrameWith50Behaviours);

void BM_Schedule10000DelayedCalls(benchmark::State& state) {
    register_spinner();
    Engine engine;
    engine.register_scene("Bench", [](Engine& e) { e.create_object("Spinner")->add_component<Spinner>(); });
    engine.open_scene("Bench");
    engine.run_frame();
    Spinner& spinner = *engine.find("Spinner")->find_component<Spinner>();
    // The delays cycle through 60 steps from 0 to 59/60 s: i = 90 gives 30/60, half a second. Each
    // pass drains the queue before the next one fills it, so the time covers scheduling, firing
    // and the frames run meanwhile.
    for (auto _ : state) {
        // Spread over the next second, then run until all have fired.
        for (int i = 0; i < 10'000; ++i) spinner.invoke("Ping", static_cast<float>(i % 60) / 60.0f);
        while (engine.scheduler().pending() > 0) engine.run_frame();
    }
    benchmark::DoNotOptimize(spinner.pings);
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_Schedule10000DelayedCalls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr
