// Reading, checking and building a generated scene of 2,000 objects: what opening a large
// scene file costs.
#include <benchmark/benchmark.h>

#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/asset_file.h"
#include "engine/scene_file/scene_build.h"
#include "engine/scene_file/scene_check.h"
#include "engine/scene_file/scene_description.h"
#include "platform/ui.h"

namespace {

using nlohmann::json;

// A behaviour with list and component fields, so the check resolves paths as the game's do.
class Counter : public sr::Behaviour {
public:
    // A qualifier such as min_length looks its field up among those already added and throws if it
    // finds none, so "items" must be declared with field() before min_length names it.
    static void describe(sr::Describe<Counter>& d) {
        d.field("items", &Counter::items)
            .min_length("items", 4)
            .field("bar", &Counter::bar)
            .field("step", &Counter::step);
        // Asks for an Image on each of entries 0 to 3 of "items", so the paths the scene generator
        // puts there must lead to objects that carry one.
        d.need(sr::field("items").entries(0, 4).component<sr::Image>());
    }
    std::vector<sr::Ref<sr::GameObject>> items;
    sr::Ref<sr::Image> bar;
    float step = 0;
};

// 40 groups of one parent and 49 children: 2,000 objects, each child with a renderer and a
// collider, every fifth with an image, and one counter per group naming its first children.
json generated_scene() {
    // Each of the 40 groups holds one parent and 49 children, so 40 * 50 gives the 2,000 that the
    // benchmarks report as a fixed number. Changing either loop bound means changing those
    // counters too.
    json roots = json::array();
    for (int g = 0; g < 40; ++g) {
        std::string group = "Group" + std::to_string(g);
        json children = json::array();
        for (int c = 0; c < 49; ++c) {
            json components =
                json::array({{{"type", "Renderer"}, {"shape", "box"}, {"size", {2, 2}}, {"color", {1, 0.5, 0, 1}}},
                             {{"type", "BoxCollider"}, {"size", {2, 2}}, {"trigger", c % 7 == 0}}});
            // Children 0, 5, 10 and so on up to 45 get an image, which is 10 per group.
            if (c % 5 == 0) components.push_back({{"type", "Image"}, {"rect", {0, 0, 10, 10}}, {"fill", 0.5}});
            children.push_back({{"name", "Item" + std::to_string(c)},
                                {"position", {c * 3.0, 0, g * 3.0}},
                                {"rotation", c * 7.0},
                                {"components", components}});
        }
        json items = json::array();
        // Takes children 0, 5, 10 and 15: four paths, just the minimum length of "items". The step
        // of 5 matches the image rule above, so each path leads to an object with an Image; a
        // different step would break the declared need.
        for (int c = 0; c < 20; c += 5) items.push_back(group + "/Item" + std::to_string(c));
        json counter = {{"type", "Behaviour"},
                        {"class", "BenchCounter"},
                        {"fields", {{"items", items}, {"bar", group + "/Item0"}, {"step", 0.001}}}};
        roots.push_back({{"name", group}, {"components", json::array({counter})}, {"children", children}});
    }
    return {{"scene", "Bench"}, {"objects", roots}};
}

// Registers the class under the name the generated scene uses, then keeps the scene both parsed
// and as text, so a benchmark can start from either form.
struct Fixture {
    Fixture() {
        sr::BehaviourRegistry::instance().add<Counter>("BenchCounter");
        document = generated_scene();
        text = document.dump();
    }
    json document;
    std::string text;
};

// The scene is generated at the first call and shared from then on. Each benchmark calls this
// before its timing loop, which keeps generation and registration out of the measured time.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReadAndCheckScene(benchmark::State& state) {
    const std::string& text = fixture().text;
    sr::Assets assets;
    for (auto _ : state) {
        // The fault list is new in each pass, so a pass neither inherits faults nor pays for a
        // growing list.
        std::vector<sr::SceneFault> faults;
        json doc = json::parse(text);
        sr::SceneDescription scene = sr::read_scene(doc, "Bench.json", "Bench", faults);
        sr::SceneCheck check(assets, sr::BehaviourRegistry::instance(), {"Untagged"});
        check.check(scene, faults);
        // A generated scene that breaks a rule shows up as a benchmark error with its first fault,
        // not as a plausible timing.
        if (!faults.empty()) state.SkipWithError(faults.front().to_string().c_str());
        benchmark::DoNotOptimize(scene);
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_ReadAndCheckScene)->Unit(benchmark::kMillisecond);

// Times the parse alone; the difference from BM_ReadAndCheckScene is roughly what reading the
// description and checking it cost.
void BM_ParseSceneJson(benchmark::State& state) {
    const std::string& text = fixture().text;
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSceneJson)->Unit(benchmark::kMillisecond);

void BM_BuildScene(benchmark::State& state) {
    std::vector<sr::SceneFault> faults;
    // Reading happens once, ahead of the loop, so the timing covers building but not JSON work.
    sr::SceneDescription scene = sr::read_scene(fixture().document, "Bench.json", "Bench", faults);
    sr::Engine engine;
    // The callback holds the description by reference and uses it at each opening. The description
    // is declared before the engine and so is destroyed after it.
    engine.register_scene("Bench", [&](sr::Engine& e) { sr::build_scene(e, scene, e.assets()); });
    for (auto _ : state) {
        engine.open_scene("Bench");  // replaces the previous copy
        benchmark::DoNotOptimize(engine.roots().size());
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

}  // namespace
