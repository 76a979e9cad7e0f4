/*
 * Adds the bus and car mission controllers to the registrar under the names given as strings here.
 */
#include "missions/register_missions.h"

#include "missions/vehicle_controller.h"
#include "missions/vehicle_controller_car.h"

namespace sr {

void register_missions_behaviours(BehaviourRegistrar& registrar) {
    registrar.add<VehicleController>("VehicleController");
    registrar.add<VehicleController_Car>("VehicleController_Car");
}

}  // namespace sr
