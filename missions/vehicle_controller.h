#pragma once
// The bus's mission controller: plays the route of every level as the bus enters and stands
// in the trigger zones (route_mission.h holds the shared rules and fields).
#include "missions/route_mission.h"
#include "platform/ref.h"

namespace sr {

class VehicleController final : public RouteMission<VehicleController> {
public:
    static constexpr VehicleStyle style{
        .meter_step = 0.001f,
        .level_one_delay = 3.0f,
        .door_on_body = false,
        .door_open_clip = "DoorAnim",
        .door_close_clip = "Door_Close_Anim",
        .level_one_door_first = false,
    };

    // The children seated in the bus, by level (level 3 seats level 2's group again).
    Ref<GameObject> L1_Sit_Person;
    Ref<GameObject> L2_Sit_Person;
    Ref<GameObject> L4_Sit_Person;
    Ref<GameObject> L5_Sit_Person;
    Ref<GameObject> L6_Sit_Person;
    Ref<GameObject> L7_Sit_Person;
    Ref<GameObject> L8_Sit_Person;
};

extern template class RouteMission<VehicleController>;

}  // namespace sr
