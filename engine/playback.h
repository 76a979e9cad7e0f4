#pragma once
// What the engine's own components do each frame once the logic has run: animation players
// apply their clips, animators walk their paths, audio sources drop finished one-shots.
namespace sr {

class Engine;

void advance_playback(Engine& engine);

}  // namespace sr
