#pragma once
// The route missions that the bus and the car play out, written once for both.
//
// A mission controller is driven by the physics alone: the entry hook plays the entry row of
// the zone's tag, the stay hook the stay row of each physics step inside it. The rows are data
// (route_mission.cpp); the bus and the car differ only by a VehicleStyle and by whether they
// carry seated children. Vehicle is the concrete controller class (VehicleController or
// VehicleController_Car), which declares the editor fields and the seven latches itself.
#include <vector>

#include "platform/physics.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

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

protected:
    RouteMission() = default;

private:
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
    void drop_off(const route_rows::StayRow<Vehicle>& row, GameObject& zone);
    void falling_drop_off(const route_rows::StayRow<Vehicle>& row, GameObject& zone);
    void refuel(const route_rows::StayRow<Vehicle>& row, GameObject& zone);
    void park(const route_rows::StayRow<Vehicle>& row, GameObject& zone);

    // The parking zone whose hand-over is already scheduled, so a long stay hands over once.
    Ref<GameObject> parked_zone_;
};

}  // namespace sr
