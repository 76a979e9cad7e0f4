/*
 * Runs the simulation one frame at a time: step_frame advances the clock and then drives host
 * messages, start hooks, fixed steps, updates, delayed calls, routines and playback in a fixed
 * order, and finish_frame performs a scene switch that has come due. The subsystems share one
 * State object, which most other methods forward to or set a flag in for the host to read. Load
 * requests and host messages are queued and take effect at set points of the frame, while
 * open_scene switches on the spot. Button handlers and host messages run through
 * World::run_safely, whereas call_method lets a failure reach its caller.
 */
#include "engine/engine.h"

#include <cmath>
#include <deque>
#include <typeindex>

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/components.h"
#include "engine/errors.h"
#include "engine/host/desktop_host.h"
#include "engine/input.h"
#include "engine/physics/physics_system.h"
#include "engine/playback.h"
#include "engine/roads/road_graph.h"
#include "engine/routine_runner.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/store/progress_store.h"
#include "engine/trace.h"
#include "engine/vehicle/vehicle_system.h"
#include "engine/world.h"

namespace sr {

namespace {
// Not owned. The constructor and destructor below are its only writers, and together with
// State::previous it forms a stack of engines.
Engine* current_engine = nullptr;
}

// Declaration order matters here: members are built from top to bottom and destroyed in reverse.
// World takes trace, physics takes world, and vehicles and routines take parts declared above
// them, so a member must stay below whatever it refers to.
struct Engine::State {
    // The host's policy is read from the options member, because opts has already been moved from
    // by then.
    explicit State(EngineOptions opts)
        : options(std::move(opts)),
          host(options.ads),
          world(trace),
          physics(world),
          vehicles(world, physics),
          playback(world),
          routines(world, clock, [this](std::uint32_t id) {
              // An id the scene manager does not know counts as not done.
              const SceneManager::Operation* op = scenes.operation(id);
              return op && op->done;
          }) {}
    EngineOptions options;
    Trace trace;
    Clock clock;
    Input input;
    Assets assets;
    SceneManager scenes;
    ProgressStore store;
    DesktopHost host;
    World world;
    PhysicsSystem physics;
    VehicleSystem vehicles;
    Playback playback;
    Scheduler scheduler;
    RoutineRunner routines;
    struct HostMessage {
        std::string object, method, argument;
    };
    // Filled by post_host_message and emptied by deliver_host_messages, in the order posted.
    std::deque<HostMessage> host_messages;
    std::vector<std::string> opened_urls;
    bool quit = false;
    bool frame_open = false;  // step_frame ran, finish_frame not yet
    bool screen_awake = false;
    Material sky{};
    bool ambient_from_sky = false;
    std::shared_ptr<const roads::RoadGraph> roads;
    Engine* previous = nullptr;  // the engine that was current before this one
    std::function<void(Engine&)> frame_observer;
};

Engine::Engine(EngineOptions options) {
    state_ = std::make_unique<State>(std::move(options));
    State& s = *state_;
    s.trace.set_output(s.options.trace);
    s.trace.set_filter(s.options.trace_events);
    s.trace.set_clock(&s.clock);
    s.store.open(s.options.store_path);
    // Routines of an object stop when it is deactivated. Capturing this is possible because an
    // Engine can be neither copied nor moved.
    s.world.add_deactivate_listener([this](GameObject& o) { state_->routines.stop_object(o.id()); });
    // The engine becomes current as the last step, so an exception while opening the store leaves
    // the earlier engine current.
    s.previous = current_engine;
    current_engine = this;
}

Engine::~Engine() {
    // The engine made current before this one (if any) is current again.
    if (current_engine == this) current_engine = state_->previous;
}

Engine& Engine::current() {
    if (!current_engine) throw EngineError("no Engine is running");
    return *current_engine;
}

World& Engine::world() { return state_->world; }
ProgressStore& Engine::store() { return state_->store; }
DesktopHost& Engine::host() { return state_->host; }
PhysicsSystem& Engine::physics() { return state_->physics; }
Input& Engine::input() { return state_->input; }
Trace& Engine::trace() { return state_->trace; }
Assets& Engine::assets() { return state_->assets; }
const Clock& Engine::clock() const { return state_->clock; }
Scheduler& Engine::scheduler() { return state_->scheduler; }
RoutineRunner& Engine::routines() { return state_->routines; }
SceneManager& Engine::scenes() { return state_->scenes; }
const EngineOptions& Engine::options() const { return state_->options; }

// The pointer is borrowed: it is null until a graph is set, and a later set_roads can free the
// graph it points to.
const roads::RoadGraph* Engine::roads() const { return state_->roads.get(); }
void Engine::set_roads(std::shared_ptr<const roads::RoadGraph> roads) { state_->roads = std::move(roads); }

// ---- Scenes ----

void Engine::register_scene(std::string name, SceneBuilder builder) {
    state_->scenes.register_scene(std::move(name), std::move(builder));
}
void Engine::add_scene_alias(std::string alias, std::string scene) {
    state_->scenes.add_alias(std::move(alias), std::move(scene));
}
bool Engine::has_scene(std::string_view name) const { return state_->scenes.resolve(name).has_value(); }
std::string Engine::active_scene_name() const { return state_->scenes.active(); }

void Engine::open_scene(std::string_view name) {
    // A builder that opened another scene would clear the world it is still filling. Both checks
    // come before anything is torn down, so a refused call leaves the open scene as it was.
    if (state_->world.building()) throw EngineError("open_scene '" + std::string(name) + "' during a scene build");
    auto scene = state_->scenes.resolve(name);
    if (!scene) throw EngineError("open_scene: no scene named '" + std::string(name) + "'");
    switch_scene(*scene);
}

// Expects a name that resolve has already returned, not an alias. The old scene's objects, delayed
// calls and routines go before the builder runs, so nothing scheduled by the old scene can fire
// into the new one.
void Engine::switch_scene(const std::string& scene) {
    State& s = *state_;
    s.world.clear_scene();
    s.scheduler.lapse();
    s.routines.lapse();
    s.physics.scene_changed(s.world);
    s.vehicles.scene_changed(s.world);
    s.world.begin_build();
    try {
        s.scenes.builder(scene)(*this);
    } catch (...) {
        // The old scene is already gone at this point, so a failed build leaves no active scene,
        // shown by the empty name, and the exception goes on to the caller.
        s.world.abandon_build();
        s.scenes.set_active("");
        throw;
    }
    // The name changes after the builder returns but before end_build. A builder that asks for the
    // active scene therefore still gets the old name, while code run by end_build gets the new
    // one.
    s.scenes.set_active(scene);
    s.scenes.switched();
    s.world.end_build([&] {
        s.trace.event(TraceEvent::Scene).str("name", scene);
        // A source starts only if it is flagged, enabled and has a valid clip; the others keep
        // their playing value.
        s.world.for_each_active<AudioSourceImpl>([](AudioSourceImpl& a) {
            if (a.play_on_awake && a.enabled() && a.clip.valid()) a.playing = true;
        });
    });
}

// Shared by both kinds of load request. It reports the name in the trace and as a world error and
// throws nothing itself, unlike open_scene, because a mistaken request need not end the frame.
void Engine::unknown_scene(std::string_view name, std::string_view how) {
    std::string text =
        "load_scene (" + std::string(how) + "): no scene named '" + std::string(name) + "'; the open scene stays";
    state_->trace.event(TraceEvent::Log).str("text", text);
    state_->world.report_error(text);
}

void Engine::request_load(std::string_view name) {
    // Traced before the name is resolved, so requests for unknown scenes appear too. The switch
    // itself waits for finish_frame.
    state_->trace.event(TraceEvent::Load).str("name", name).str("how", "plain");
    auto scene = state_->scenes.resolve(name);
    if (!scene) return unknown_scene(name, "plain");
    state_->scenes.request_plain(*scene);
}

std::uint32_t Engine::request_async_load(std::string_view name) {
    state_->trace.event(TraceEvent::Load).str("name", name).str("how", "async");
    auto scene = state_->scenes.resolve(name);
    if (!scene) {
        unknown_scene(name, "async");
        // An unknown name queues nothing and gives 0 in place of an operation id.
        return 0;
    }
    return state_->scenes.request_async(*scene);
}

// ---- Frames ----

void Engine::run_frame(std::optional<std::int64_t> real_ns) {
    step_frame(real_ns);
    finish_frame();
}

void Engine::step_frame(std::optional<std::int64_t> real_ns) {
    State& s = *state_;
    Clock& c = s.clock;
    if (s.frame_open) throw EngineError("step_frame: the last frame was not finished (finish_frame)");
    // 1. Time advances.
    std::int64_t real = real_ns.value_or(s.options.frame_ns);
    // A negative length is treated as 0 so that neither clock can run backwards.
    if (real < 0) real = 0;
    c.frame += 1;
    c.delta_real_ns = real;
    c.real_ns += real;
    // Game time is real time times the scale: a frame of 16,666,667 ns adds the same amount at
    // scale 1 and nothing at scale 0, while real_ns advances in both cases.
    c.delta_game_ns = static_cast<std::int64_t>(std::llround(static_cast<double>(real) * c.scale));
    c.game_ns += c.delta_game_ns;
    // The host compares against real time, so it is updated after the clock. Messages go out after
    // that, so a video that ends on this frame has its answer delivered on this frame.
    s.host.update();
    deliver_host_messages();
    // 2. Starts of behaviours created since the last frame.
    s.world.run_starts();
    // 3. Fixed steps, at most a third of a second's worth per frame.
    c.fixed_accumulator_ns += c.delta_game_ns;
    // Time above the cap is dropped, not carried over, so after a long frame the fixed steps cover
    // less time than game_ns has gained.
    if (c.fixed_accumulator_ns > Clock::max_fixed_per_frame_ns) c.fixed_accumulator_ns = Clock::max_fixed_per_frame_ns;
    // The scale is tested on each pass because a hook may pause the game inside the loop; the
    // remaining steps then wait in the accumulator. A remainder shorter than one step is also kept
    // for the next frame.
    while (c.scale > 0.0f && c.fixed_accumulator_ns >= Clock::fixed_step_ns) {
        c.fixed_accumulator_ns -= Clock::fixed_step_ns;
        s.world.run_fixed_updates();
        simulate_fixed_step();
    }
    // 4. Frame hooks.
    s.world.run_updates();
    // 5. Delayed calls; 6. routines.
    s.scheduler.run_due(s.world, c.game_ns);
    s.routines.resume_due();
    // Animation players and animator walks apply after the logic has had its say.
    s.playback.advance(*this);
    // 7. End of frame: destroyed objects go; what the frame did can be shown now.
    s.world.flush_destroyed();
    // Set once all the work is done, so an exception earlier in the frame does not block the next
    // step_frame. It is set before the observer runs, so finish_frame still does its part if the
    // observer throws.
    s.frame_open = true;
    if (s.frame_observer) s.frame_observer(*this);
}

void Engine::finish_frame() {
    State& s = *state_;
    // Without a completed step this does nothing, so a second call in a row is harmless.
    if (!s.frame_open) return;
    // Cleared before the switch, so a scene builder that throws does not leave the frame marked as
    // open.
    s.frame_open = false;
    // A requested scene replaces the open one after the frame has been shown.
    if (auto scene = s.scenes.take_due_switch()) switch_scene(*scene);
}

void Engine::simulate_fixed_step() {
    State& s = *state_;
    // The step length in seconds is the same for every step, whatever the frame's length, which
    // keeps the simulation independent of the frame rate.
    float dt = static_cast<float>(Clock::fixed_step_ns) / 1e9f;
    s.physics.sync(s.world);
    s.vehicles.drive(s.input, dt);
    s.physics.step(s.world, dt);
    s.vehicles.follow_cameras(dt);
}

void Engine::set_frame_observer(std::function<void(Engine&)> observer) { state_->frame_observer = std::move(observer); }

void Engine::run_frames(int count) {
    for (int i = 0; i < count; ++i) run_frame();
}

bool Engine::run_until(const std::function<bool()>& condition, float max_seconds) {
    // The limit is in engine time, which each run_frame advances by options.frame_ns, so that
    // value must be positive for the limit to be reached. With the default length and max_seconds
    // of 1, a condition that stays false gives up after 60 frames, at 1,000,000,020 ns. The
    // condition is tested before the limit, so one met by the last frame still counts.
    std::int64_t limit = state_->clock.real_ns + seconds_to_ns(max_seconds);
    while (!condition()) {
        if (state_->clock.real_ns >= limit) return false;
        run_frame();
    }
    return true;
}

std::int64_t Engine::frame() const { return state_->clock.frame; }
bool Engine::quit_requested() const { return state_->quit; }

// ---- Objects and calls ----

Ref<GameObject> Engine::create_object(std::string name, Ref<GameObject> parent, bool active) {
    return state_->world.create_object(std::move(name), parent, active);
}

Ref<GameObject> Engine::find(std::string_view path) const { return state_->world.find(path); }
std::vector<Ref<GameObject>> Engine::roots() const { return state_->world.roots(); }

namespace {
// The class entry of a behaviour, or nullptr for a type the registry does not hold.
const ClassInfo* info_of(const Behaviour& b) { return BehaviourRegistry::instance().find(std::type_index(typeid(b))); }

// Both pointers are borrowed. The behaviour belongs to its object, so a Bound is meant for
// immediate use and not for storing across frames.
struct Bound {
    Behaviour* behaviour;
    const MethodInfo* method;
};

// The behaviour and listed method a button or a script names; an EngineError when there is none.
Bound bind_call(Ref<GameObject> object, std::string_view class_name, std::string_view method, const char* what) {
    GameObject* o = object.get();
    if (!o) detail::null_handle(object.id(), "sr::GameObject");
    const ClassInfo* info = BehaviourRegistry::instance().find(class_name);
    if (!info) throw EngineError(std::string(what) + ": no behaviour class named '" + std::string(class_name) + "'");
    const MethodInfo* m = info->find_method(method);
    if (!m)
        throw EngineError(std::string(what) + ": class " + info->name + " lists no method '" + std::string(method) +
                          "'");
    for (const auto& c : o->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // Class entries are compared by address, so the behaviour's exact type must be the named
        // class; a class derived from it does not match. With several of the same class, the first
        // in component order is used.
        if (b && info_of(*b) == info) return {b, m};
    }
    throw EngineError(std::string(what) + ": '" + o->path() + "' has no " + info->name + " behaviour");
}
}  // namespace

void Engine::call_method(Ref<GameObject> object, std::string_view class_name, std::string_view method,
                         const std::string& argument) {
    Bound target = bind_call(object, class_name, method, "call");
    target.method->call(*target.behaviour, argument);
}

void Engine::click(Ref<GameObject> button) {
    GameObject* o = button.get();
    if (!o) detail::null_handle(button.id(), "sr::GameObject");
    auto* b = o->find_component<Button>();
    if (!b) throw EngineError("click: '" + o->path() + "' has no button");
    if (!o->active_in_hierarchy()) throw EngineError("click: the button '" + o->path() + "' is inactive");
    // Every binding is checked before any handler runs, so a broken button does nothing by halves.
    // (Objects go only at the end of the frame, so the bound behaviours outlive the click.)
    std::vector<std::pair<Bound, std::string>> calls;
    // A handler's object handle is preferred, and its path is looked up at click time only when
    // the handle is not set. Arguments are copied into calls, so a handler that changes on_click
    // cannot disturb the run.
    for (const auto& h : b->on_click) {
        Ref<GameObject> target = h.object ? h.object : state_->world.find(h.object_path);
        if (!target)
            throw EngineError("click '" + o->path() + "': the handler's object '" + h.object_path + "' does not exist");
        calls.emplace_back(bind_call(target, h.class_name, h.method, "click"), h.arg);
    }
    // Named, not structured bindings: clang 14 (the fuzz build) cannot capture those.
    const std::string site = "button " + o->path();
    // The active check is not repeated here, so later handlers still run if an earlier one
    // deactivates the button.
    for (const auto& call : calls)
        state_->world.run_safely([&] { call.first.method->call(*call.first.behaviour, call.second); },
                                 World::CallSite::call(call.first.behaviour, call.first.method->name, site));
}

// Nothing is looked up here. A wrong object or method name comes to light as a world error on
// delivery.
void Engine::post_host_message(std::string object, std::string method, std::string argument) {
    state_->host_messages.push_back(
        {.object = std::move(object), .method = std::move(method), .argument = std::move(argument)});
}

void Engine::deliver_host_messages() {
    State& s = *state_;
    if (s.host_messages.empty()) return;  // moving an empty deque still allocates its map
    // The queue is moved out first, so a message posted by a receiver waits for the next frame and
    // cannot disturb this loop.
    std::deque<State::HostMessage> due = std::move(s.host_messages);
    // A moved-from deque has no guaranteed contents, so it is emptied explicitly before new
    // messages are added.
    s.host_messages.clear();
    for (const auto& m : due) {
        s.trace.event(TraceEvent::HostMessage).str("object", m.object).str("method", m.method).str("arg", m.argument);
        // The host addresses objects by name: a root first (where kept objects sit), then any active one.
        Ref<GameObject> target;
        for (const auto& r : s.world.roots())
            if (r && r->name() == m.object) {
                target = r;
                break;
            }
        if (!target)
            s.world.visit_active([&](GameObject& o) {
                if (o.name() != m.object) return false;
                target = o.ref();
                return true;
            });
        if (!target) {
            // A message that cannot be delivered is reported and dropped, and those after it still
            // go out.
            s.world.report_error("host message " + m.method + ": no object named '" + m.object + "'");
            continue;
        }
        Behaviour* receiver = nullptr;
        const MethodInfo* method = nullptr;
        // Only one behaviour receives the message: the first whose class lists the method with a
        // string parameter. For example, ("AndroidObj", "AdSuccessCallBack", "2") passes over a
        // behaviour that lists the method without a string and calls the next one that takes it,
        // with "2".
        for (const auto& c : target->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            const ClassInfo* info = b ? info_of(*b) : nullptr;
            if (!info) continue;
            const MethodInfo* mi = info->find_method(m.method);
            if (mi && mi->takes_string) {
                receiver = b;
                method = mi;
                break;
            }
        }
        if (!receiver) {
            s.world.report_error("host message: no behaviour on '" + target->path() + "' lists " + m.method +
                                 "(string)");
            continue;
        }
        s.world.run_safely([&] { method->call(*receiver, m.argument); },
                           World::CallSite::call(receiver, method->name, "host message"));
    }
}

// ---- Services ----

void Engine::set_time_scale(float scale) {
    // Time either runs or stands still: 0.5 becomes 1 and -2 becomes 0. The trace shows the
    // resulting value, not the one asked for.
    state_->clock.scale = scale <= 0.0f ? 0.0f : 1.0f;
    state_->trace.event(TraceEvent::TimeScale).number("value", state_->clock.scale);
}

void Engine::request_quit() {
    // Only a flag. Frames keep running, in run_frames and run_until too, until the host reads
    // quit_requested and stops.
    state_->quit = true;
    state_->trace.event(TraceEvent::Quit);
}

void Engine::open_url(std::string url) {
    // Traced first, because the next line moves the string away.
    state_->trace.event(TraceEvent::OpenUrl).str("url", url);
    state_->opened_urls.push_back(std::move(url));
}

std::vector<std::string> Engine::take_opened_urls() { return std::exchange(state_->opened_urls, {}); }

void Engine::keep_screen_awake() {
    // One-way: no method here clears the flag, and repeated calls are traced again.
    state_->screen_awake = true;
    state_->trace.event(TraceEvent::SleepTimeout).str("value", "never");
}
bool Engine::screen_kept_awake() const { return state_->screen_awake; }

void Engine::set_sky(Material material) {
    // switch_scene leaves the sky and the ambient flag alone, so both carry over into the next
    // scene unless its code sets them.
    state_->sky = material;
    state_->trace.event(TraceEvent::Sky).str("material", state_->assets.material_name(material));
}
Material Engine::sky() const { return state_->sky; }

void Engine::set_ambient_from_sky() {
    state_->ambient_from_sky = true;
    state_->trace.event(TraceEvent::Ambient).str("source", "sky");
}
bool Engine::ambient_from_sky() const { return state_->ambient_from_sky; }

}  // namespace sr
