#include "bench/level_four.h"

#include <stdexcept>
#include <vector>

#include "app/register_game.h"
#include "engine/store/progress_store.h"
#include "platform/reflection.h"

namespace sr::bench {

Game::Game(const std::filesystem::path& content_dir) {
    register_game_behaviours(BehaviourRegistry::instance());
    std::vector<SceneFault> faults;
    library = load_content(engine, content_dir, faults);
    if (!faults.empty()) throw std::runtime_error(describe_faults(faults));
}

std::unique_ptr<Game> level_four(const std::filesystem::path& content_dir) {
    auto game = std::make_unique<Game>(content_dir);
    Engine& e = game->engine;
    e.store().set("LevelNo", 4);
    e.store().set("CarNo", 7);
    // A returning player: the first-run hint was dismissed in an earlier run.
    e.store().set("HintsSeen", 1);
    e.open_scene("Zorv City");
    const char* ok = "Canvas/BusMessage/Back/Ok";
    if (!e.run_until([&] { return e.find(ok) && e.find(ok)->active_in_hierarchy(); }, 10))
        throw std::runtime_error("level 4 shows no objective message");
    e.run_frames(30);
    e.click(e.find(ok));
    e.click(e.find("Canvas/HUD/ControlButton"));
    e.click(e.find("Canvas/HUD/ControlButton"));
    return game;
}

void put_bus(Engine& e, float x, float z, float yaw) {
    GameObject& bus = *e.find("BigBus");
    bus.set_position(Vec3{x, 0, z});
    bus.set_rotation(Quat::from_yaw(yaw));
}

}  // namespace sr::bench
