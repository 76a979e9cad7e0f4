#pragma once
// The scaled scenes of the scaling figures: the game's content folder copied with "Zorv City"
// carrying extra copies of the city (its ground, roads, boundary and blocks, with their solid
// colliders) far east of the real one, where no vehicle ever goes, and no walkers.
#include <filesystem>

namespace sr {

struct ScaledContent {
    std::filesystem::path dir;  // the content folder to load
    int objects = 0;            // objects in its "Zorv City"
};

// Writes the folder for this many copies under the system's temporary folder, one per
// process. 0 copies is the city as the game ships it.
ScaledContent write_scaled_content(int copies);
// Removes what write_scaled_content wrote.
void remove_scaled_content(const ScaledContent& content);

}  // namespace sr
