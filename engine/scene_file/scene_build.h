#pragma once
// Builds a checked scene description into the open scene: objects first, then their
// components and behaviours, then the behaviours' fields (paths resolve once every object
// exists).
#include "engine/scene_file/scene_description.h"

namespace sr {

class Assets;
class Engine;

// Call from a scene builder (Engine::register_scene) with a description that passed SceneCheck.
void build_scene(Engine& engine, const SceneDescription& scene, const Assets& assets);

}  // namespace sr
