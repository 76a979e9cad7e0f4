#pragma once
// The way to the level's next shown route target, planned over the city's road graph as the
// self-driving player plans it: the minimap draws it, the main view points along it.
#include <vector>

#include "engine/roads/road_graph.h"

namespace sr {

class Engine;
class GameObject;

// From the vehicle's pose along the roads to the first shown target of the stored level;
// empty when the content has no road graph, the level no plan or no target shows.
std::vector<roads::Point> way_to_next_target(Engine& engine, const GameObject& vehicle);

// The point `ahead` metres along the way from its start, and the way's direction there.
struct AlongWay {
    roads::Point at, direction;
};
AlongWay along_way(const std::vector<roads::Point>& way, float ahead);

}  // namespace sr
