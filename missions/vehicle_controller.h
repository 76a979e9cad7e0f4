#pragma once
// The bus's mission controller: plays the route of every level as the bus enters and stands
// in the trigger zones (route_mission.h holds the shared rules).
#include <vector>

#include "missions/route_mission.h"
#include "platform/audio.h"
#include "platform/ref.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace sr {

class LevelManage;
class Image_Timer;

class VehicleController final : public RouteMission<VehicleController> {
public:
    static constexpr VehicleStyle style{0.001f, 3.0f, false, "DoorAnim", "Door_Close_Anim", false};

    std::vector<Ref<GameObject>> L1_Bus_stop;
    std::vector<Ref<GameObject>> L2_Bus_stop;
    std::vector<Ref<GameObject>> L3_Bus_Stop;
    std::vector<Ref<GameObject>> L4_Bus_Stop;
    std::vector<Ref<GameObject>> L5_Bus_Stop;
    std::vector<Ref<GameObject>> L6_Bus_Stop;
    std::vector<Ref<GameObject>> L7_Bus_Stop;
    std::vector<Ref<GameObject>> L8_Bus_Stop;
    Ref<GameObject> Fadein;
    Ref<GameObject> UI_Hide;
    Ref<GameObject> img;

private:
    Ref<Image> img2;

public:
    Ref<GameObject> L1_FirstStop_Hide_Person;
    Ref<GameObject> L2_FirstStop_Hide_Person;
    Ref<GameObject> L2_SecondStop_Hide_Person;
    Ref<GameObject> L4_FirstStop_Hide_Person;
    Ref<GameObject> L5_FirstStop_Hide_Person;
    Ref<GameObject> L6_FirstStop_Hide_Person;
    Ref<GameObject> L7_FirstStop_Hide_Person;  // declared for the scene; no step reads it
    Ref<GameObject> L8_FirstStop_Hide_Person;
    Ref<GameObject> L1_FirstStop_Bus_child;
    std::vector<Ref<GameObject>> L2_SecondStop_Bus_Child;
    Ref<GameObject> L4_FirstStop_Bus_Child;
    Ref<GameObject> L5_FirstStop_Bus_Child;
    Ref<GameObject> L6_FirstStop_Bus_Child;
    Ref<GameObject> L7_FirstStop_Bus_Child;
    Ref<GameObject> L8_FirstStop_Bus_Child;
    Ref<Camera> Internal_camera;
    Ref<GameObject> zorvCam;
    Ref<GameObject> L1_Sit_Person;
    Ref<GameObject> L2_Sit_Person;
    Ref<GameObject> L4_Sit_Person;
    Ref<GameObject> L5_Sit_Person;
    Ref<GameObject> L6_Sit_Person;
    Ref<GameObject> L7_Sit_Person;
    Ref<GameObject> L8_Sit_Person;
    Ref<GameObject> Drop_Person_Hide;
    std::vector<Ref<GameObject>> L3_Drop_Person_Hide;
    std::vector<Ref<GameObject>> Barrier;
    Ref<Image> Petrol_fill_image;

private:
    Ref<LevelManage> lms;

public:
    AudioClip Byesound;
    AudioClip busdoorsound;

private:
    Ref<Image_Timer> it;
    Ref<GameObject> ColliFalse;
    Ref<GameObject> storage;

public:
    // The mission latches, shared by every bus controller of the process.
    static inline bool Open_controler = false;
    static inline bool Close_Controler = false;
    static inline bool Drop_Open_controler = false;
    static inline bool Drop_Close_Controler = false;
    static inline bool second_Drop_Open_controler = false;
    static inline bool second_Drop_Close_Controler = false;
    static inline bool refill = false;

private:
    friend class RouteMission<VehicleController>;
};

extern template class RouteMission<VehicleController>;

}  // namespace sr
