#pragma once
// What the engine's own components do each frame once the logic has run: animation players
// apply their clips, animators walk their paths, audio sources drop finished one-shots.
#include <cstdint>
#include <vector>

#include "engine/world.h"

namespace sr {

class Engine;
class AnimationImpl;
class AnimatorImpl;
class AudioSourceImpl;

class Playback : public WorldListener {
public:
    explicit Playback(World& world);
    ~Playback() override;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    void advance(Engine& engine);

    void component_added(Component& component) override;
    void object_removed(GameObject& object) override;

private:
    enum KindBits : std::uint8_t { is_player = 1, is_animator = 2, is_source = 4 };
    std::uint8_t kind_of(const Component& component);

    World& world_;
    KindCache<std::uint8_t> kinds_;
    // Every component of each kind, in scene order, kept as components come and go: looking
    // them up through every object of the city each frame cost more than the game's logic.
    std::vector<AnimationImpl*> players_;
    std::vector<AnimatorImpl*> animators_;
    std::vector<AudioSourceImpl*> sources_;
    // This frame's players with a clip running and walkers on active objects (reused buffers).
    std::vector<AnimationImpl*> due_players_;
    std::vector<AnimatorImpl*> due_walkers_;
};

}  // namespace sr
