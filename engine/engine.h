#pragma once
// The engine as its hosts see it: the app, the window, the script runner and the tests.
// (The game logic never includes this; it sees only platform/.)
//
// Constructing an Engine makes it the current engine that the platform functions act on;
// destroying it makes the one before it current again. Everything is deterministic: the same scenes, store and inputs
// give the same trace, frame for frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rendering.h"
#include "platform/scene.h"

namespace sr {

class World;
class Input;
class DesktopHost;
class ProgressStore;
class Trace;
class Assets;
class Scheduler;
class RoutineRunner;
class SceneManager;
class PhysicsSystem;
struct Clock;
namespace roads {
class RoadGraph;
}

// How the simulated host answers a request for a rewarded video in headless runs.
enum class AdPolicy { Watch, Skip, None };

struct EngineOptions {
    // ":memory:" keeps nothing; otherwise the SQLite file of the progress store.
    std::string store_path = ":memory:";
    // Where trace lines go (nullptr: nowhere) and which events to keep (empty: all).
    std::ostream* trace = nullptr;
    std::vector<std::string> trace_events;
    AdPolicy ads = AdPolicy::Watch;
    // Real length of a headless frame; the window passes the measured one to run_frame.
    std::int64_t frame_ns = 16'666'667;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();  // an engine error when none exists

    // Scenes. A builder creates the scene's objects with create_object and add_component and
    // sets their fields; creation hooks run after it returns, for every active object, in
    // scene order. A builder that throws leaves no half-built scene behind.
    using SceneBuilder = std::function<void(Engine&)>;
    void register_scene(std::string name, SceneBuilder builder);
    // "GamePlay" may lead to "Zorv City": a second name for a registered scene.
    void add_scene_alias(std::string alias, std::string scene);
    bool has_scene(std::string_view name) const;
    // Opens a scene at once, as the game does at launch (between frames only).
    void open_scene(std::string_view name);
    std::string active_scene_name() const;

    // Frames. run_frame runs one frame of the loop; real_ns overrides the frame's real length.
    void run_frame(std::optional<std::int64_t> real_ns = std::nullopt);
    // The same frame in two halves, for a host that shows it: step_frame does the frame's
    // work (time, starts, fixed steps, frame hooks, delayed calls, routines, destroyed objects
    // gone); the host then draws and sounds it; finish_frame lets a requested scene replace the
    // open one. So every picture shows its own frame's work, a new scene is first drawn after
    // its start hooks, and the frame that allows an asynchronous load is seen before the load
    // takes over. Hook order and traces are those of run_frame. A step_frame before the last
    // one was finished is an engine error.
    void step_frame(std::optional<std::int64_t> real_ns = std::nullopt);
    void finish_frame();
    void run_frames(int count);
    // One fixed step of the simulation alone, as a frame runs it after the fixed-step hooks:
    // physics takes in the world's changes, the vehicles drive, physics steps and delivers its
    // contacts, the chase cameras follow. For benchmarks of the physics.
    void simulate_fixed_step();
    // Runs frames until the condition holds (checked before each frame); false after max_seconds of real time.
    bool run_until(const std::function<bool()>& condition, float max_seconds);
    std::int64_t frame() const;  // frames since the run began
    // Called when a frame's work is done, before a requested scene replaces the open one (where
    // a window draws), for hosts that watch the run: the autoplay's recorder. Empty: nothing is
    // called.
    void set_frame_observer(std::function<void(Engine&)> observer);
    bool quit_requested() const;

    // Objects of the open scene (or of the scene being built).
    Ref<GameObject> create_object(std::string name, Ref<GameObject> parent = {}, bool active = true);
    // By path from the root ("Canvas/Pause/Resume"); null when absent or destroyed.
    Ref<GameObject> find(std::string_view path) const;
    std::vector<Ref<GameObject>> roots() const;

    // Behaviour methods by name, as a script or a test calls them (listed methods only; an
    // unknown class or method is an engine error). What the method throws (a LogicError from
    // raise_error) reaches the caller, which decides what a failed call means.
    void call_method(Ref<GameObject> object, std::string_view class_name, std::string_view method,
                     const std::string& argument = {});
    // Taps the UI button on the object: its bound handlers run (an engine error when it is
    // inactive, has no button or a handler names no listed method; nothing runs then). A
    // handler's own failure is traced as "error" and the next handler still runs.
    void click(Ref<GameObject> button);
    // A message from the host application, delivered at the start of the next frame.
    void post_host_message(std::string object, std::string method, std::string argument);

    World& world();
    Input& input();
    DesktopHost& host();
    ProgressStore& store();
    Trace& trace();
    Assets& assets();
    // The engine's own parts, for the platform services and the systems built on them.
    const Clock& clock() const;
    Scheduler& scheduler();
    RoutineRunner& routines();
    SceneManager& scenes();
    PhysicsSystem& physics();
    const EngineOptions& options() const;
    // The city's road graph when the content has one (the minimap plans the way over it).
    const roads::RoadGraph* roads() const;
    void set_roads(std::shared_ptr<const roads::RoadGraph> roads);

    // Application state the window reads: addresses to open (taken once), the screen-awake
    // request, the sky and whether ambient light follows it.
    std::vector<std::string> take_opened_urls();
    bool screen_kept_awake() const;
    Material sky() const;
    bool ambient_from_sky() const;

    // Used by the platform services.
    void set_time_scale(float scale);
    void request_quit();
    void open_url(std::string url);
    void keep_screen_awake();
    void set_sky(Material material);
    void set_ambient_from_sky();
    void request_load(std::string_view name);
    std::uint32_t request_async_load(std::string_view name);

private:
    void switch_scene(const std::string& scene);
    void deliver_host_messages();
    void unknown_scene(std::string_view name, std::string_view how);
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace sr
