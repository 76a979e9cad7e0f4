#include "scene_helpers/register_scene_helpers.h"

#include "scene_helpers/best_results.h"
#include "scene_helpers/door_walk.h"
#include "scene_helpers/first_run_hint.h"
#include "scene_helpers/objective_line.h"
#include "scene_helpers/route_gate.h"
#include "scene_helpers/seated_at_start.h"
#include "scene_helpers/settings_panel.h"
#include "scene_helpers/speedometer.h"
#include "scene_helpers/zone_strip.h"

namespace sr {

void register_scene_helpers_behaviours(BehaviourRegistry& registry) {
    registry.add<RouteGate>("RouteGate");
    registry.add<ZoneCaption>("ZoneCaption");
    registry.add<ZoneStrip>("ZoneStrip");
    registry.add<DoorWalk>("DoorWalk");
    registry.add<ObjectiveLine>("ObjectiveLine");
    registry.add<SeatedAtStart>("SeatedAtStart");
    registry.add<Speedometer>("Speedometer");
    registry.add<BestResult>("BestResult");
    registry.add<BestBadge>("BestBadge");
    registry.add<SettingsPanel>("SettingsPanel");
    registry.add<StartingControls>("StartingControls");
    registry.add<FirstRunHint>("FirstRunHint");
}

}  // namespace sr
