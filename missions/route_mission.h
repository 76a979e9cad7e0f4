#pragma once
// The route missions that the bus and the car play out, written once for both.
//
// A mission controller is driven by the physics alone: the entry hook plays the entry row of
// the zone's tag, the stay hook the stay row of each physics step inside it. The rows are data
// (route_mission.cpp); the bus and the car differ only by a VehicleStyle and by whether they
// carry seated children. Vehicle is the concrete controller class (VehicleController or
// VehicleController_Car): it adds its own fields and style, and each class gets its own set of
// the seven latches, since every instantiation of this template has its own static members.
#include <vector>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class LevelManage;
class Image_Timer;

// The rows of the route tables (route_mission.cpp).
namespace route_rows {
template <class Vehicle>
struct EntryRow;
template <class Vehicle>
struct StayRow;
template <class Vehicle>
struct GroupRef;
enum class Seat : int;
}  // namespace route_rows

// Where the car plays a route differently from the bus.
struct VehicleStyle {
    float meter_step;       // boarding and refuel meter change per row and physics step
    float level_one_delay;  // goodbye sound, release and hand-over delays in level 1's rows
    bool door_on_body;      // door clips on CarAll rather than on child 0
    const char* door_open_clip;
    const char* door_close_clip;
    bool level_one_door_first;  // level 1's first stop opens the door before the children appear
};

template <class Vehicle>
class RouteMission : public Behaviour {
public:
    // The editor fields, the delayed-call methods and what the scene must provide; both
    // controllers register through this one description.
    static void describe(Describe<Vehicle>& d);

    void on_start() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;

    // Delayed calls, scheduled by name.
    void FadeDelay();
    void Camera_Change();
    void byeSoundDelay();
    void Delay();
    void DialogBoxDelay();

    // The editor fields of both vehicles.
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
    Ref<GameObject> Drop_Person_Hide;
    std::vector<Ref<GameObject>> L3_Drop_Person_Hide;
    std::vector<Ref<GameObject>> Barrier;
    Ref<Image> Petrol_fill_image;
    AudioClip Byesound;
    AudioClip busdoorsound;

    // The mission latches, shared by every controller of the same vehicle class in the process.
    static inline bool Open_controler = false;
    static inline bool Close_Controler = false;
    static inline bool Drop_Open_controler = false;
    static inline bool Drop_Close_Controler = false;
    static inline bool second_Drop_Open_controler = false;
    static inline bool second_Drop_Close_Controler = false;
    static inline bool refill = false;

protected:
    RouteMission() = default;

private:
    // Which way the boarding meter moves while children leave the vehicle.
    enum class Meter { Fills, Empties };

    Vehicle& vehicle() { return static_cast<Vehicle&>(*this); }

    void play_entry(const route_rows::EntryRow<Vehicle>& row);
    void arrive(bool hide_ui);
    void refuel_arrive();
    void fade_in();
    void reach_target(std::vector<Ref<GameObject>>& route, int k);
    void door(bool open);
    void walk(const Ref<GameObject>& group, bool walking);
    Ref<GameObject> group(const route_rows::GroupRef<Vehicle>& ref);
    Ref<GameObject> seated_group(route_rows::Seat seat);
    float delay_of(const route_rows::StayRow<Vehicle>& row) const;

    void board(const route_rows::StayRow<Vehicle>& row, GameObject& zone);
    void drop_off(const route_rows::StayRow<Vehicle>& row, GameObject& zone, Meter meter);
    void refuel(const route_rows::StayRow<Vehicle>& row, GameObject& zone);
    void park(const route_rows::StayRow<Vehicle>& row, GameObject& zone);

    Ref<Image> img2;  // the boarding meter, the Image on img
    Ref<LevelManage> lms;
    Ref<Image_Timer> it;
    Ref<GameObject> ColliFalse;  // the zone last entered
    Ref<GameObject> storage;     // the stop zone switched off when the vehicle is released

    // The parking zone whose hand-over is already scheduled, so a long stay hands over once.
    Ref<GameObject> parked_zone_;
};

}  // namespace sr
