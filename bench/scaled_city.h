#pragma once
// The scaled scenes of the scaling figures: "Zorv City" with extra copies of the city (its
// ground, roads, boundary and blocks, with their solid colliders) far east of the real one,
// where no vehicle ever goes, and no walkers. A content file may hold at most 1,000 colliders
// (content/README.md), so the copies are not written into a scene file: they are read from the
// city's own City object and built beside the open scene, as the scene loader builds.
#include "engine/scene_file/scene_description.h"

namespace sr {

class Engine;

struct CityCopies {
    SceneDescription description;  // the copies, as roots "City copy 1" ...
    int objects = 0;               // objects in the copies
};

// Reads the City object of the game's "Zorv City.json" and lays out this many copies of it.
CityCopies city_copies(int copies);
// Builds the copies into the open scene.
void add_city_copies(Engine& engine, const CityCopies& copies);

}  // namespace sr
