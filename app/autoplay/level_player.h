#pragma once
// Drives one level of "Zorv City" to its end with the player's inputs only: it confirms the
// objective, switches the controls to the steering wheel, then plans a path to the route
// target that is shown, follows it, and stands still while a zone holds the vehicle.
#include <cstdint>
#include <string>

#include "app/autoplay/session.h"
#include "engine/roads/road_graph.h"

namespace sr::autoplay {

using roads::LevelPlan;
using roads::Point;
using roads::RoadGraph;

struct LevelResult {
    int level = 0;
    int vehicle = 0;
    bool completed = false;
    std::string result;   // "completed", "failed" or why it stopped
    float game_time = 0;  // seconds from the scene opening to the end dialog
    std::int64_t frames = 0;
    float fuel = 0;         // the fuel gauge's fill at the end
    std::string time_left;  // the countdown's text at the end
};

class LevelPlayer {
public:
    // `pace` scales the driver's cruising speed.
    LevelPlayer(Session& session, const RoadGraph& roads, float pace) : session_(session), roads_(roads), pace_(pace) {}

    // From the first frame of "Zorv City" to the completion or the failure dialog.
    LevelResult play(int level, int vehicle);

private:
    Session& session_;
    const RoadGraph& roads_;
    float pace_;
};

}  // namespace sr::autoplay
