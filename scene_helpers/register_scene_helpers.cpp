/*
 * Ties each helper class to a string name in the registrar the caller passes in.
 */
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

void register_scene_helpers_behaviours(BehaviourRegistrar& registrar) {
    // The names are literals, separate from the class identifiers, so renaming a class does not
    // change the name it is registered under. ZoneCaption, StartingControls and BestBadge have no
    // header of their own; each shares one with a related helper.
    registrar.add<RouteGate>("RouteGate");
    registrar.add<ZoneCaption>("ZoneCaption");
    registrar.add<ZoneStrip>("ZoneStrip");
    registrar.add<DoorWalk>("DoorWalk");
    registrar.add<ObjectiveLine>("ObjectiveLine");
    registrar.add<SeatedAtStart>("SeatedAtStart");
    registrar.add<Speedometer>("Speedometer");
    registrar.add<BestResult>("BestResult");
    registrar.add<BestBadge>("BestBadge");
    registrar.add<SettingsPanel>("SettingsPanel");
    registrar.add<StartingControls>("StartingControls");
    registrar.add<FirstRunHint>("FirstRunHint");
}

}  // namespace sr
