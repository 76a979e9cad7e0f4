#pragma once
// The car's mission controller (taxis and cars): the bus's routes, with the car's door on its
// body, quicker meters, no seated children and a quicker level 1 (route_mission.h).
#include "missions/route_mission.h"
#include "platform/ref.h"

namespace sr {

class VehicleController_Car final : public RouteMission<VehicleController_Car> {
public:
    static constexpr VehicleStyle style{
        .meter_step = 0.002f,
        .level_one_delay = 1.0f,
        .door_on_body = true,
        .door_open_clip = "CarDoorOpenWithAll",
        .door_close_clip = "CarDoorCloseWithAll",
        .level_one_door_first = true,
    };

    Ref<GameObject> CarAll;  // the body whose clips open and close the car's door
};

extern template class RouteMission<VehicleController_Car>;

}  // namespace sr
