/*
 * Maps scene names to builders and turns the loads requested during a frame into at most one
 * switch. take_due_switch moves every unfinished load on by one frame and picks a scene;
 * switched() must follow it, because switching_operation_ carries the picked load's id from one
 * call to the other.
 */
#include "engine/scene_manager.h"

#include "engine/errors.h"

namespace sr {

void SceneManager::register_scene(std::string name, Builder builder) {
    if (!builder) throw EngineError("register_scene '" + name + "': no builder");
    // Registering a name again replaces its builder.
    scenes_[std::move(name)] = std::move(builder);
}

void SceneManager::add_alias(std::string alias, std::string scene) { aliases_[std::move(alias)] = std::move(scene); }

// A registered name wins over an alias spelt the same. Aliases are followed one step only, so an
// alias of an alias gives nullopt.
std::optional<std::string> SceneManager::resolve(std::string_view name) const {
    std::string n(name);
    if (scenes_.count(n)) return n;
    auto a = aliases_.find(n);
    if (a != aliases_.end() && scenes_.count(a->second)) return a->second;
    return std::nullopt;
}

const SceneManager::Builder& SceneManager::builder(const std::string& scene) const {
    auto it = scenes_.find(scene);
    if (it == scenes_.end()) throw EngineError("no scene named '" + scene + "'");
    return it->second;
}

// A second plain request before the switch replaces the first.
void SceneManager::request_plain(std::string scene) { plain_ = std::move(scene); }

std::uint32_t SceneManager::request_async(std::string scene) {
    // Ids start at 1, which leaves 0 in switching_operation_ to mean no operation.
    std::uint32_t id = next_operation_++;
    operations_[id] = Operation{std::move(scene)};
    return id;
}

SceneManager::Operation* SceneManager::operation(std::uint32_t id) {
    auto it = operations_.find(id);
    return it == operations_.end() ? nullptr : &it->second;
}

const SceneManager::Operation* SceneManager::operation(std::uint32_t id) const {
    auto it = operations_.find(id);
    return it == operations_.end() ? nullptr : &it->second;
}

float SceneManager::progress(std::uint32_t id) const {
    const Operation* op = operation(id);
    if (!op) return 0.0f;
    if (op->done) return 1.0f;
    // Held back or not, loading itself reports at most 0.9 until the switch.
    return 0.9f * static_cast<float>(op->frames_loading) / static_cast<float>(async_load_frames);
}

std::optional<std::string> SceneManager::take_due_switch() {
    for (auto& [id, op] : operations_)
        if (!op.done && op.frames_loading < async_load_frames) ++op.frames_loading;
    // Cleared so that a plain switch completes no asynchronous load: switched() then looks up 0
    // and finds nothing.
    switching_operation_ = 0;
    if (plain_) {
        std::string scene = std::move(*plain_);
        plain_.reset();
        return scene;
    }
    // The map is ordered by id, so the oldest ready request goes first.
    for (auto& [id, op] : operations_) {
        if (!op.done && op.allow_activation && op.frames_loading >= async_load_frames) {
            switching_operation_ = id;
            return op.scene;
        }
    }
    return std::nullopt;
}

void SceneManager::switched() {
    if (Operation* op = operation(switching_operation_)) op->done = true;
    switching_operation_ = 0;
}

}  // namespace sr
