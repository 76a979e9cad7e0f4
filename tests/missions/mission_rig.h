#pragma once
// A small gameplay scene for the mission controllers: the vehicle (bus or car) with its door,
// the zones of the given tags, the route targets, the children's groups, the meters, the
// cameras, a fuel gauge and a level manager. Tests drive it as a player does: put the vehicle
// into a zone and run frames; they read the scene's objects and the trace.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "level_flow/image_timer.h"
#include "level_flow/level_manage.h"
#include "missions/vehicle_controller.h"
#include "missions/vehicle_controller_car.h"
#include "platform/physics.h"
#include "platform/reflection.h"
#include "platform/ui.h"
#include "tests/trace_query.h"

namespace sr::tests {

enum class Mode { Bus, Car };

struct RigOptions {
    Mode mode = Mode::Bus;
    std::vector<std::string> zones;  // one trigger zone per tag, well apart
    float boarding_meter = 1.0f;     // the meter's value in the scene
    float refuel_meter = 0.0f;
    float fuel = 0.5f;
    int level = 1;  // the level manager's level number

    RigOptions& meter(float fill) {
        boarding_meter = fill;
        return *this;
    }
    RigOptions& fuel_at(float fill) {
        fuel = fill;
        return *this;
    }
    RigOptions& at_level(int n) {
        level = n;
        return *this;
    }
};

inline RigOptions options(Mode mode, std::vector<std::string> zones) {
    RigOptions o;
    o.mode = mode;
    o.zones = std::move(zones);
    return o;
}

// Counts what a zone hears of the vehicle, to tell physics steps apart.
class ZoneProbe : public Behaviour {
public:
    int entries = 0;
    int stays = 0;
    void on_trigger_enter(Collider&) override { ++entries; }
    void on_trigger_stay(Collider&) override { ++stays; }
    static void describe(Describe<ZoneProbe>&) {}
};

class MissionRig {
public:
    explicit MissionRig(RigOptions settings);
    MissionRig(const MissionRig&) = delete;
    MissionRig& operator=(const MissionRig&) = delete;

    Engine engine;

    // Loads the scene again, as a level start does.
    void reload();

    Ref<GameObject> object(std::string_view path) const;  // fails the test when absent
    Ref<GameObject> zone(std::string_view tag) const { return object("Zones/" + std::string(tag)); }
    Ref<GameObject> vehicle() const { return object("Vehicle"); }
    bool is_car() const { return options_.mode == Mode::Car; }
    Behaviour& controller() const;
    Image& boarding_meter() const { return *object("BoardingMeter")->get_component<Image>(); }
    Image& refuel_meter() const { return *object("RefuelMeter")->get_component<Image>(); }
    Image& fuel_gauge() const { return *object("FuelGauge")->get_component<Image>(); }
    Image_Timer& gauge_timer() const { return *object("FuelGauge")->get_component<Image_Timer>(); }
    LevelManage& manager() const { return *object("LevelManager")->get_component<LevelManage>(); }
    ZoneProbe& probe(std::string_view tag) const { return *zone(tag)->get_component<ZoneProbe>(); }
    bool held() const { return vehicle()->get_component<RigidBody>()->is_kinematic(); }
    bool active(std::string_view path) const { return object(path)->active_self(); }
    // The clip and sound objects of the door: child 0 for the bus, CarAll for the car.
    std::string door_path() const { return is_car() ? "CarAll" : "Vehicle/Door"; }
    std::string open_clip() const { return is_car() ? "CarDoorOpenWithAll" : "DoorAnim"; }
    std::string close_clip() const { return is_car() ? "CarDoorCloseWithAll" : "Door_Close_Anim"; }

    // Puts the vehicle onto the zone's centre (its next fixed step is the entry).
    void place(std::string_view tag);
    // Moves the vehicle away from every zone.
    void park_aside();
    void frames(int n) { engine.run_frames(n); }
    // Runs frames until the zone has heard `stays` stay steps; false after max_frames.
    bool run_until_stays(std::string_view tag, int stays, int max_frames = 5000);
    bool run_until(const std::function<bool()>& condition, int max_frames = 5000);

    // Recorded events of the name with every given field: {{"path", "Bus"}, {"value", true}}.
    int count(std::string_view event, trace_query::Fields fields = {}) const;
    int clip_plays(std::string_view path, std::string_view clip) const;
    int one_shots(std::string_view path) const;
    // Asked every frame while a whole route is driven, so it reads only the lines recorded
    // since it was last asked: reading the whole trace each time grows with the square of the
    // frames, which the sanitizer build cannot finish.
    int hand_overs() const;

private:
    void build(Engine& e);
    RigOptions options_;
    mutable std::size_t hand_overs_read_to_ = 0;
    mutable int hand_overs_ = 0;
};

// The route targets a rig holds for each level, as many as the routes reach.
int route_length(int level);
// The zones of a level, in the order its route visits them.
std::vector<std::string> route_of(int level);

}  // namespace sr::tests
