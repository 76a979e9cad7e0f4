#pragma once
// The scene registry (names, aliases, builders) and the loads requested during a frame.
//
// Requests are only recorded here; the engine switches scenes at the end of the frame.
// An asynchronous load "loads" for a few frames (progress rises to 0.9), then waits for its
// activation flag; the switch happens at the end of the first frame both hold.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sr {

class Engine;

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    // Frames an asynchronous load spends loading before it can activate.
    static constexpr int async_load_frames = 3;

    void register_scene(std::string name, Builder builder);
    void add_alias(std::string alias, std::string scene);
    // The registered name a name or alias stands for, or nullopt.
    std::optional<std::string> resolve(std::string_view name) const;
    const Builder& builder(const std::string& scene) const;

    void request_plain(std::string scene);
    std::uint32_t request_async(std::string scene);

    struct Operation {
        std::string scene;
        bool allow_activation = true;
        int frames_loading = 0;
        bool done = false;
    };
    Operation* operation(std::uint32_t id);
    const Operation* operation(std::uint32_t id) const;
    float progress(std::uint32_t id) const;

    // At the end of a frame: advances loading and returns the scene to switch to, if any
    // (a plain request first, else the first asynchronous load loaded and allowed).
    std::optional<std::string> take_due_switch();
    // After the switch: completes the asynchronous operations of that scene switch.
    void switched();

    const std::string& active() const { return active_; }
    void set_active(std::string name) { active_ = std::move(name); }

private:
    std::unordered_map<std::string, Builder> scenes_;
    std::unordered_map<std::string, std::string> aliases_;
    std::optional<std::string> plain_;
    std::map<std::uint32_t, Operation> operations_;
    std::uint32_t switching_operation_ = 0;
    std::uint32_t next_operation_ = 1;
    std::string active_;
};

}  // namespace sr
