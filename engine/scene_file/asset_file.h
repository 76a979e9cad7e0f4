#pragma once
// content/assets.json into the engine's Assets: sounds, materials, meshes, sprites, clips.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene_file/scene_fault.h"

namespace sr {

class Assets;

// Adds every well-formed asset of the document; each bad one is a fault naming it and its key
// (and is left out).
void read_assets(const nlohmann::json& document, const std::string& file, Assets& assets,
                 std::vector<SceneFault>& faults);

}  // namespace sr
