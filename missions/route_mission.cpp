/*
 * Runs the missions of the bus and the car from two tables keyed by zone tag. Entering a zone
 * holds the vehicle, moves the route on to its next target and readies the meter; staying in it
 * moves the meter step by step, with an opening played on the first step and a closing when the
 * meter reaches its end. The closing schedules a method by name, which either frees the vehicle to
 * drive on or completes the level. Static latches keep openings and closings from repeating, so
 * on_start has to clear them before the first zone.
 */
#include "missions/route_mission.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

#include "level_flow/image_timer.h"
#include "level_flow/level_manage.h"
#include "missions/vehicle_controller.h"
#include "missions/vehicle_controller_car.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace sr {
namespace route_rows {

// A group of children: an object field, or one entry of a list field.
template <class V>
struct GroupRef {
    // Set either this or the list. group() looks at the list first and uses the entry number only
    // with it.
    Ref<GameObject> V::*one = nullptr;
    std::vector<Ref<GameObject>> V::*list = nullptr;
    int entry = 0;
};

// How an entry row holds the vehicle before its own steps.
enum class Arrival {
    None,    // barrier zones
    Full,    // held, UI hidden, screen faded
    Refuel,  // held, refuel meter shown, UI hidden; no fade
    Quiet,   // held and faded, the UI left as it is (the last parking zone)
};

// Picks the handler in on_trigger_stay. Boarding and FallingDropOff drain the main meter to 0,
// DropOff fills it to 1, Refuel fills the petrol meter, and Parking uses no meter.
enum class Sequence { Boarding, DropOff, FallingDropOff, Refuel, Parking };

// The level whose seated children a stay row shows or hides; the car carries none.
enum class Seat : int { None = 0, L1 = 1, L2 = 2, L4 = 4, L5 = 5, L6 = 6, L7 = 7, L8 = 8 };

// What happens once on entering a zone. Level2_Stop2, for example, holds the vehicle and fades,
// switches off the second waiting group, retires target 1 of L2_Bus_stop, shows target 2, asks for
// the inside camera with a delay of 0 and refills the meter for boarding.
template <class V>
struct EntryRow {
    std::string_view tag;
    int barrier;  // Barrier entry opened by the barrier chain, -1 for the level rows
    Arrival arrival;
    Ref<GameObject> V::*waiting;  // waiting group switched off, or null
    std::vector<Ref<GameObject>> V::*route;
    int reach;           // route target reached
    int show;            // route target shown next, -1 none
    float camera_delay;  // Camera_Change after this many seconds, or no camera change when negative
    bool prepares_stop;  // boarding meter full and the stop latches cleared
    Seat seat_on;        // seated group switched on at the end
};

// What happens step by step while the vehicle stands in a zone. Level1_Drop, for example, hides
// the level 1 seated group, shows Drop_Person_Hide walking, fills the meter to 1, shuts the door
// and schedules DialogBoxDelay.
template <class V>
struct StayRow {
    std::string_view tag;
    Sequence sequence;
    // Only drop_off reads this; board records the zone regardless. A row that closes with Delay
    // needs the zone recorded, because Delay switches off whatever storage holds.
    bool records_zone;  // the first step records the zone in storage
    // Left empty for Refuel and Parking, whose handlers never call group().
    GroupRef<V> walking;
    Seat seat;
    // Points at a static flag of the vehicle class, so rows naming the same flag share its state.
    // Parking rows have none and rely on parked_zone_.
    bool* open_latch;
    bool* close_latch;
    bool goodbye;         // the opening schedules byeSoundDelay
    // Must equal a method name registered in describe, as it is passed to invoke. Null for Refuel,
    // which schedules nothing.
    const char* closing;  // delayed call scheduled by the closing
    bool level_one;       // level 1's timings apply
};

}  // namespace route_rows

using route_rows::Arrival;
using route_rows::EntryRow;
using route_rows::GroupRef;
using route_rows::Seat;
using route_rows::Sequence;
using route_rows::StayRow;

namespace {

// play_entry compares with this exact value, so a row without a camera change must use this
// constant and not some other negative number.
constexpr float no_camera = -1.0f;
constexpr float usual_delay = 3.0f;
constexpr float fade_seconds = 5.0f;

// The seated groups by level, null where a vehicle has none.
template <class V>
struct SeatedGroups {
    // Value-initialised, so every slot is a null member pointer. The car uses this version and
    // seated_group gives it an empty reference for every seat.
    static constexpr std::array<Ref<GameObject> V::*, 9> by_level{};
};
template <>
struct SeatedGroups<VehicleController> {
    using V = VehicleController;
    // The index is the Seat's number, hence nine slots for 0 to 8. Slot 3 is null because the
    // level 3 rows use level 2's seated group.
    static constexpr std::array<Ref<GameObject> V::*, 9> by_level{
        nullptr,           &V::L1_Sit_Person, &V::L2_Sit_Person, nullptr,          &V::L4_Sit_Person,
        &V::L5_Sit_Person, &V::L6_Sit_Person, &V::L7_Sit_Person, &V::L8_Sit_Person};
};

// The entry rows, in dispatch order; rows 0 to 2 are the barrier chain.
template <class V>
constexpr EntryRow<V> entry_rows[] = {
    // clang-format off
    // tag            barrier arrival          waiting group                  route            reach show camera     stop   seat on
    {"Barrier0",      0,      Arrival::None,   nullptr,                       nullptr,         -1,   -1,  no_camera, false, Seat::None},
    {"Barrier1",      1,      Arrival::None,   nullptr,                       nullptr,         -1,   -1,  no_camera, false, Seat::None},
    {"Barrier2",      2,      Arrival::None,   nullptr,                       nullptr,         -1,   -1,  no_camera, false, Seat::None},
    {"Level1_Stop1",  -1,     Arrival::Full,   &V::L1_FirstStop_Hide_Person,  &V::L1_Bus_stop, 0,    1,   0.0f,      true,  Seat::None},
    {"Level1_Drop",   -1,     Arrival::Full,   nullptr,                       &V::L1_Bus_stop, 1,    -1,  0.0f,      false, Seat::None},
    {"Level2_Stop1",  -1,     Arrival::Full,   &V::L2_FirstStop_Hide_Person,  &V::L2_Bus_stop, 0,    1,   0.0f,      true,  Seat::None},
    {"Level2_Stop2",  -1,     Arrival::Full,   &V::L2_SecondStop_Hide_Person, &V::L2_Bus_stop, 1,    2,   0.0f,      true,  Seat::None},
    {"Level2_Drop",   -1,     Arrival::Full,   nullptr,                       &V::L2_Bus_stop, 2,    -1,  1.0f,      false, Seat::None},
    {"Level3_Drop1",  -1,     Arrival::Full,   nullptr,                       &V::L3_Bus_Stop, 0,    1,   0.0f,      false, Seat::L2},
    {"Level3_Drop2",  -1,     Arrival::Full,   nullptr,                       &V::L3_Bus_Stop, 1,    -1,  0.0f,      false, Seat::None},
    {"Level4_Stop1",  -1,     Arrival::Full,   &V::L4_FirstStop_Hide_Person,  &V::L4_Bus_Stop, 0,    1,   0.0f,      true,  Seat::None},
    {"Level4_Refill", -1,     Arrival::Refuel, nullptr,                       &V::L4_Bus_Stop, 1,    2,   no_camera, false, Seat::None},
    {"Level4_Drop",   -1,     Arrival::Full,   nullptr,                       &V::L4_Bus_Stop, 2,    -1,  0.0f,      false, Seat::None},
    {"Level5_Stop1",  -1,     Arrival::Full,   &V::L5_FirstStop_Hide_Person,  &V::L5_Bus_Stop, 0,    1,   0.0f,      true,  Seat::None},
    {"Level5_Drop",   -1,     Arrival::Full,   nullptr,                       &V::L5_Bus_Stop, 1,    2,   0.0f,      false, Seat::None},
    {"Parking",       -1,     Arrival::Full,   nullptr,                       &V::L5_Bus_Stop, 2,    -1,  0.0f,      false, Seat::None},
    {"Level6_Stop1",  -1,     Arrival::Full,   &V::L6_FirstStop_Hide_Person,  &V::L6_Bus_Stop, 0,    1,   0.0f,      true,  Seat::None},
    {"Level4_Refill", -1,     Arrival::Refuel, nullptr,                       &V::L6_Bus_Stop, 1,    2,   no_camera, false, Seat::None},
    {"Level6_Drop",   -1,     Arrival::Full,   nullptr,                       &V::L6_Bus_Stop, 2,    -1,  0.0f,      false, Seat::None},
    {"Level7_Stop1",  -1,     Arrival::Full,   nullptr,                       &V::L7_Bus_Stop, 0,    1,   0.0f,      true,  Seat::None},
    {"Level7_Drop",   -1,     Arrival::Full,   nullptr,                       &V::L7_Bus_Stop, 1,    -1,  0.0f,      false, Seat::None},
    {"Level8_Stop1",  -1,     Arrival::Full,   &V::L8_FirstStop_Hide_Person,  &V::L8_Bus_Stop, 0,    1,   0.0f,      true,  Seat::None},
    {"Level8_Drop",   -1,     Arrival::Full,   nullptr,                       &V::L8_Bus_Stop, 1,    2,   0.0f,      false, Seat::None},
    {"Level4_Refill", -1,     Arrival::Refuel, nullptr,                       &V::L8_Bus_Stop, 2,    3,   no_camera, false, Seat::None},
    {"Level8_Park",   -1,     Arrival::Quiet,  nullptr,                       &V::L8_Bus_Stop, 3,    -1,  0.0f,      false, Seat::None},
    // clang-format on
};

// The stay rows, in dispatch order.
template <class V>
constexpr StayRow<V> stay_rows[] = {
    // clang-format off
    // tag            sequence                  zone   walking group                              seat        open latch                      close latch                      bye    closing           level 1
    {"Level1_Stop1",  Sequence::Boarding,       true,  {&V::L1_FirstStop_Bus_child},              Seat::L1,   &V::Open_controler,             &V::Close_Controler,             true,  "Delay",          true},
    {"Level1_Drop",   Sequence::DropOff,        false, {&V::Drop_Person_Hide},                    Seat::L1,   &V::Drop_Open_controler,        &V::Drop_Close_Controler,        false, "DialogBoxDelay", true},
    {"Level2_Stop1",  Sequence::Boarding,       true,  {nullptr, &V::L2_SecondStop_Bus_Child, 0}, Seat::L2,   &V::Open_controler,             &V::Close_Controler,             true,  "Delay",          false},
    {"Level2_Stop2",  Sequence::Boarding,       true,  {nullptr, &V::L2_SecondStop_Bus_Child, 1}, Seat::L2,   &V::Open_controler,             &V::Close_Controler,             true,  "Delay",          false},
    {"Level2_Drop",   Sequence::DropOff,        false, {&V::Drop_Person_Hide},                    Seat::L2,   &V::Drop_Open_controler,        &V::Drop_Close_Controler,        false, "DialogBoxDelay", false},
    {"Level3_Drop1",  Sequence::FallingDropOff, true,  {nullptr, &V::L3_Drop_Person_Hide, 0},     Seat::L2,   &V::Drop_Open_controler,        &V::Drop_Close_Controler,        false, "Delay",          false},
    {"Level3_Drop2",  Sequence::DropOff,        false, {nullptr, &V::L3_Drop_Person_Hide, 1},     Seat::L2,   &V::second_Drop_Open_controler, &V::second_Drop_Close_Controler, false, "DialogBoxDelay", false},
    {"Level4_Stop1",  Sequence::Boarding,       true,  {&V::L4_FirstStop_Bus_Child},              Seat::L4,   &V::Open_controler,             &V::Close_Controler,             true,  "Delay",          false},
    {"Level4_Refill", Sequence::Refuel,         false, {},                                        Seat::None, &V::refill,                     nullptr,                         false, nullptr,          false},
    {"Level4_Drop",   Sequence::DropOff,        true,  {&V::Drop_Person_Hide},                    Seat::L4,   &V::second_Drop_Open_controler, &V::second_Drop_Close_Controler, false, "DialogBoxDelay", false},
    {"Level5_Stop1",  Sequence::Boarding,       true,  {&V::L5_FirstStop_Bus_Child},              Seat::L5,   &V::Open_controler,             &V::Close_Controler,             true,  "Delay",          false},
    {"Level5_Drop",   Sequence::DropOff,        true,  {&V::Drop_Person_Hide},                    Seat::L5,   &V::second_Drop_Open_controler, &V::second_Drop_Close_Controler, false, "Delay",          false},
    {"Parking",       Sequence::Parking,        false, {},                                        Seat::None, nullptr,                        nullptr,                         false, "DialogBoxDelay", false},
    {"Level6_Stop1",  Sequence::Boarding,       true,  {&V::L6_FirstStop_Bus_Child},              Seat::L6,   &V::Open_controler,             &V::Close_Controler,             false, "Delay",          false},
    {"Level4_Refill", Sequence::Refuel,         false, {},                                        Seat::None, &V::refill,                     nullptr,                         false, nullptr,          false},
    {"Level6_Drop",   Sequence::DropOff,        true,  {&V::Drop_Person_Hide},                    Seat::L6,   &V::second_Drop_Open_controler, &V::second_Drop_Close_Controler, false, "DialogBoxDelay", false},
    {"Level7_Stop1",  Sequence::Boarding,       true,  {&V::L7_FirstStop_Bus_Child},              Seat::L7,   &V::Open_controler,             &V::Close_Controler,             false, "Delay",          false},
    {"Level7_Drop",   Sequence::DropOff,        true,  {&V::Drop_Person_Hide},                    Seat::L7,   &V::second_Drop_Open_controler, &V::second_Drop_Close_Controler, false, "DialogBoxDelay", false},
    {"Level8_Stop1",  Sequence::Boarding,       true,  {&V::L8_FirstStop_Bus_Child},              Seat::L8,   &V::Open_controler,             &V::Close_Controler,             true,  "Delay",          false},
    {"Level8_Drop",   Sequence::DropOff,        true,  {&V::Drop_Person_Hide},                    Seat::L8,   &V::second_Drop_Open_controler, &V::second_Drop_Close_Controler, false, "Delay",          false},
    {"Level4_Refill", Sequence::Refuel,         false, {},                                        Seat::None, &V::refill,                     nullptr,                         false, nullptr,          false},
    {"Level8_Park",   Sequence::Parking,        false, {},                                        Seat::None, nullptr,                        nullptr,                         false, "DialogBoxDelay", false},
    // clang-format on
};

// A route's length as its entry rows use it: one past the last target they reach or show.
template <class V>
constexpr int route_length(std::vector<Ref<GameObject>> V::*route) {
    // For L8_Bus_Stop the rows reach 0 to 3 and show up to 3, which gives 4. A show of -1 adds 0
    // and so never counts, and a route no row names gives 0.
    int length = 0;
    for (const EntryRow<V>& row : entry_rows<V>)
        if (row.route == route) length = std::max({length, row.reach + 1, row.show + 1});
    return length;
}

}  // namespace

template <class V>
void RouteMission<V>::on_start() {
    // Kept for refuel, which reports the filled tank to this timer.
    it = find_first_active<Image_Timer>();
    fade_in();
    // Kept for DialogBoxDelay, which reports the finished level to it.
    lms = find_first_active<LevelManage>();
    // A new load of the scene is a new level: nothing the last one latched may carry over.
    V::Open_controler = false;
    // The latches are static, so a new controller object does not reset them by itself. One left
    // true would make the first stop skip its opening or closing.
    V::Close_Controler = false;
    V::Drop_Open_controler = false;
    V::Drop_Close_Controler = false;
    V::second_Drop_Open_controler = false;
    V::second_Drop_Close_Controler = false;
    V::refill = false;
    // Looked up once here; play_entry, board and drop_off all move the meter through this
    // reference.
    img2 = img->template get_component<Image>();
}

// Plays each level row whose tag matches instead of stopping at the first. Level4_Refill stands in
// three rows, so one entry retires target 1 of the level 4 and level 6 routes and target 2 of the
// level 8 route, and shows the target after each.
template <class V>
void RouteMission<V>::on_trigger_enter(Collider& other) {
    // Set before the rows run, because a barrier row switches off the object held here.
    ColliFalse = other.game_object();
    const std::string& tag = other.object().tag();
    // The barrier rows form a chain: the first that matches ends the barrier tests. Their tags
    // differ today, so a planted fault in the chain survives the tests; it is kept as designed.
    bool chain_matched = false;
    for (const EntryRow<V>& row : entry_rows<V>) {
        // Skips only barrier rows, so level rows are still tested after a barrier has matched.
        if (row.barrier >= 0 && chain_matched) continue;
        if (tag != row.tag) continue;
        if (row.barrier >= 0) chain_matched = true;
        play_entry(row);
    }
}

template <class V>
void RouteMission<V>::play_entry(const EntryRow<V>& row) {
    // Barrier rows must leave here: their route is a null member pointer and their reach is -1,
    // neither of which the steps below can use. The zone is switched off so that the barrier opens
    // once.
    if (row.barrier >= 0) {
        Barrier.at(static_cast<std::size_t>(row.barrier))->template get_component<Animation>()->play("BarrierAnim");
        ColliFalse->set_active(false);
        return;
    }
    switch (row.arrival) {
        case Arrival::Full:
            arrive(true);
            break;
        case Arrival::Quiet:
            arrive(false);
            break;
        case Arrival::Refuel:
            refuel_arrive();
            break;
        case Arrival::None:
            break;
    }
    // Tests the member pointer in the row, not the object, so a row that names a group needs that
    // field filled.
    if (row.waiting) (vehicle().*row.waiting)->set_active(false);
    auto& route = vehicle().*row.route;
    reach_target(route, row.reach);
    // The next target appears only after the reached one has gone. Both go through at(), which
    // throws on a route that is too short.
    if (row.show >= 0) route.at(static_cast<std::size_t>(row.show))->set_active(true);
    // A delay of 0 still goes through invoke. Refuel rows keep the outside camera.
    if (row.camera_delay != no_camera) invoke("Camera_Change", row.camera_delay);
    // Boarding counts down from 1, so the meter starts full. Level 2 boards twice with the same
    // latches; without this clearing its second stop would neither open nor close the door. The
    // drop latches are not cleared here, which is why Level3_Drop2 has a second pair.
    if (row.prepares_stop) {
        img2->set_fill_amount(1.0f);
        V::Open_controler = false;
        V::Close_Controler = false;
    }
    // Level3_Drop1 uses this to put passengers in their seats, as level 3 has no boarding stop
    // before it. An empty reference, as for the car, is skipped.
    if (Ref<GameObject> seated = seated_group(row.seat_on)) seated->set_active(true);
}

// Holds the vehicle by making its body kinematic, so forces no longer move it; Delay undoes this
// when driving may go on. Level8_Park passes false and leaves UI_Hide as it was.
template <class V>
void RouteMission<V>::arrive(bool hide_ui) {
    object().template get_component<RigidBody>()->set_kinematic(true);
    if (hide_ui) UI_Hide->set_active(true);
    fade_in();
}

// Makes the petrol meter visible for refuel to fill. UI_Hide is switched on here and off again by
// the first refuel step.
template <class V>
void RouteMission<V>::refuel_arrive() {
    object().template get_component<RigidBody>()->set_kinematic(true);
    Petrol_fill_image->game_object()->set_active(true);
    UI_Hide->set_active(true);
}

// Shows the fade object before playing its clip and lets FadeDelay switch it off 5 seconds later.
// Used at level start as well as on arrival.
template <class V>
void RouteMission<V>::fade_in() {
    Fadein->set_active(true);
    Fadein->template get_component<Animation>()->play("FadeIn");
    invoke("FadeDelay", fade_seconds);
}

// Retires a target: its child 1 is destroyed and the target itself hidden. The child must exist,
// which describe asks for on each target that the rows reach or show.
template <class V>
void RouteMission<V>::reach_target(std::vector<Ref<GameObject>>& route, int k) {
    Ref<GameObject> target = route.at(static_cast<std::size_t>(k));
    destroy(target->child(1));
    target->set_active(false);
}

// Called again and again while the vehicle is in the zone, so each handler advances its meter by
// one step per call and guards its one-time work itself.
template <class V>
void RouteMission<V>::on_trigger_stay(Collider& other) {
    GameObject& zone = other.object();
    const std::string& tag = zone.tag();
    // Again there is no stop at the first match. The three Level4_Refill rows each call refuel, so
    // one call here adds three meter steps to the petrol meter; they share the refill latch, so
    // the opening still happens once.
    for (const StayRow<V>& row : stay_rows<V>) {
        if (tag != row.tag) continue;
        switch (row.sequence) {
            case Sequence::Boarding:
                board(row, zone);
                break;
            case Sequence::DropOff:
                drop_off(row, zone, Meter::Fills);
                break;
            case Sequence::FallingDropOff:
                drop_off(row, zone, Meter::Empties);
                break;
            case Sequence::Refuel:
                refuel(row, zone);
                break;
            case Sequence::Parking:
                park(row, zone);
                break;
        }
    }
}

// Needs a reference with one of its two members set, since an empty one would end in a null member
// pointer. For Level2_Stop2 it returns entry 1 of L2_SecondStop_Bus_Child.
template <class V>
Ref<GameObject> RouteMission<V>::group(const GroupRef<V>& ref) {
    if (ref.list) return (vehicle().*ref.list).at(static_cast<std::size_t>(ref.entry));
    return vehicle().*ref.one;
}

// An empty result means that the vehicle has no such group, and callers test for it before use.
template <class V>
Ref<GameObject> RouteMission<V>::seated_group(Seat seat) {
    auto member = SeatedGroups<V>::by_level[static_cast<std::size_t>(seat)];
    return member ? vehicle().*member : Ref<GameObject>();
}

// Level 1 rows take their delay from the vehicle's style; the others wait 3 seconds.
template <class V>
float RouteMission<V>::delay_of(const StayRow<V>& row) const {
    return row.level_one ? V::style.level_one_delay : usual_delay;
}

// The sound comes from child 0 for both vehicles, but the clip plays either on CarAll or on child
// 0. The choice is made at compile time, so a class without CarAll still compiles.
template <class V>
void RouteMission<V>::door(bool open) {
    Ref<GameObject> door_child = object().child(0);
    door_child->template get_component<AudioSource>()->play_one_shot(busdoorsound);
    const char* clip = open ? V::style.door_open_clip : V::style.door_close_clip;
    if constexpr (V::style.door_on_body) {
        vehicle().CarAll->template get_component<Animation>()->play(clip);
    } else {
        door_child->template get_component<Animation>()->play(clip);
    }
}

// Expects at least three children, each with an Animator that has the ToWalk parameter; further
// children are left alone.
template <class V>
void RouteMission<V>::walk(const Ref<GameObject>& walkers, bool walking) {
    for (int i = 0; i < 3; ++i) walkers->child(i)->template get_component<Animator>()->set_bool("ToWalk", walking);
}

// Boarding in two one-time parts around a falling meter. The first call shows the walking group
// and opens the door. At meter 0 the group is hidden, the seated one takes its place where the
// vehicle has one, and the door shuts.
template <class V>
void RouteMission<V>::board(const StayRow<V>& row, GameObject& zone) {
    Ref<GameObject> boarding = group(row.walking);
    // Recorded on each call, ahead of the closing, so that Delay finds the right zone to switch
    // off.
    storage = zone.ref();
    img2->set_fill_amount(img2->fill_amount() - V::style.meter_step);
    if (!*row.open_latch) {
        // Both branches do the same three things for level 1; the style only decides whether the
        // door comes before or after the children appear. Other levels take the second branch and
        // leave the camera's sound on.
        if (row.level_one && V::style.level_one_door_first) {
            zorvCam->template get_component<AudioSource>()->set_enabled(false);
            door(true);
            boarding->set_active(true);
        } else {
            boarding->set_active(true);
            if (row.level_one) zorvCam->template get_component<AudioSource>()->set_enabled(false);
            door(true);
        }
        // The group must already be active and chosen by the row; the same three children are told
        // to stop walking at the closing.
        walk(boarding, true);
        // Scheduled in the opening, so the goodbye is timed from the door opening and not from the
        // end of boarding.
        if (row.goodbye) invoke("byeSoundDelay", delay_of(row));
        *row.open_latch = true;
    }
    if (img2->fill_amount() == 0.0f) {
        // The meter may stand at 0 for many more calls before Delay removes the zone. Without this
        // latch each of them would play the door again and schedule another Delay.
        if (!*row.close_latch) {
            walk(boarding, false);
            boarding->set_active(false);
            if (Ref<GameObject> seated = seated_group(row.seat)) seated->set_active(true);
            door(false);
            invoke(row.closing, delay_of(row));
        }
        *row.close_latch = true;
    }
}

// The reverse of board: seated children vanish, the leaving group walks out, and the closing hides
// it and shuts the door. Both meter directions share this code and differ in sign, end value and
// the moment of the step.
template <class V>
void RouteMission<V>::drop_off(const StayRow<V>& row, GameObject& zone, Meter meter) {
    Ref<GameObject> leaving = group(row.walking);
    // The direction follows from where the last stop left the meter. Boarding ends at 0, so a
    // later drop fills it. Level 3 starts with a drop that empties it to 0, and its second drop
    // then fills it.
    const float step = meter == Meter::Fills ? V::style.meter_step : -V::style.meter_step;
    // Rows without this end the level through DialogBoxDelay, which does not touch storage.
    if (row.records_zone) storage = zone.ref();
    // An emptying meter moves before the children get out, a filling one after them.
    if (meter == Meter::Empties) img2->set_fill_amount(img2->fill_amount() + step);
    if (!*row.open_latch) {
        // Level 3 passes level 2's seat here, the group that its first drop switched on when the
        // zone was entered.
        if (Ref<GameObject> seated = seated_group(row.seat)) seated->set_active(false);
        leaving->set_active(true);
        door(true);
        walk(leaving, true);
        *row.open_latch = true;
    }
    if (meter == Meter::Fills) img2->set_fill_amount(img2->fill_amount() + step);
    if (img2->fill_amount() == (meter == Meter::Fills ? 1.0f : 0.0f)) {
        // Keeps the door and the delayed call to one per drop while the vehicle still stands in
        // the zone.
        if (!*row.close_latch) {
            leaving->set_active(false);
            door(false);
            invoke(row.closing, delay_of(row));
        }
        *row.close_latch = true;
    }
}

// Fills the petrol meter, which is separate from the main one, so the boarding state survives a
// fuel stop. The body held by refuel_arrive is not released here; the zone and the vehicle are
// handed to the timer when the meter is full.
template <class V>
void RouteMission<V>::refuel(const StayRow<V>& row, GameObject& zone) {
    Image& meter = *Petrol_fill_image;
    meter.set_fill_amount(meter.fill_amount() + V::style.meter_step);
    if (meter.fill_amount() == 1.0f) {
        meter.game_object()->set_active(false);
        it->Refill_Collider_False(zone.ref());
        it->Fuel_filler(game_object());
    }
    // The first step starts the time bar and takes UI_Hide away, long before the tank has to be
    // full. The latch is cleared in on_start.
    if (!*row.open_latch) {
        it->timebar = true;
        UI_Hide->set_active(false);
        *row.open_latch = true;
    }
}

// Parking has no meter to wait for, so the first call schedules the closing 3 seconds ahead.
// Remembering the zone makes later calls from it return at once; without that each would schedule
// another DialogBoxDelay.
template <class V>
void RouteMission<V>::park(const StayRow<V>& row, GameObject& zone) {
    if (parked_zone_ == zone.ref()) return;
    parked_zone_ = zone.ref();
    invoke(row.closing, usual_delay);
}

template <class V>
void RouteMission<V>::FadeDelay() {
    vehicle().Fadein->set_active(false);
}

// Moves the view inside for the stop. Delay switches the two cameras back.
template <class V>
void RouteMission<V>::Camera_Change() {
    zorvCam->set_active(false);
    Internal_camera->game_object()->set_active(true);
}

// Plays from child 2, apart from the door sound on child 0.
template <class V>
void RouteMission<V>::byeSoundDelay() {
    object().child(2)->template get_component<AudioSource>()->play_one_shot(vehicle().Byesound);
}

// Ends a stop and undoes what arrival and boarding set: outside camera and its sound on, inside
// camera off, UI_Hide off and the body back under physics.
template <class V>
void RouteMission<V>::Delay() {
    // Takes the zone away before the vehicle is freed, so the finished stop is not played again.
    storage->set_active(false);
    zorvCam->set_active(true);
    zorvCam->template get_component<AudioSource>()->set_enabled(true);
    Internal_camera->game_object()->set_active(false);
    UI_Hide->set_active(false);
    object().template get_component<RigidBody>()->set_kinematic(false);
}

// Ends the level instead of the stop: the body stays held and the cameras stay as they are.
template <class V>
void RouteMission<V>::DialogBoxDelay() {
    UI_Hide->set_active(false);
    lms->onComplete();
}

// Gives the registry the scene fields, the methods callable by name and the things the scene must
// contain. It has to keep step with the tables: a new row may need a longer list, another walking
// group or another clip here.
template <class V>
void RouteMission<V>::describe(Describe<V>& d) {
    constexpr bool is_bus = std::is_same_v<V, VehicleController>;
    d.field("L1_Bus_stop", &V::L1_Bus_stop)
        .field("L2_Bus_stop", &V::L2_Bus_stop)
        .field("L3_Bus_Stop", &V::L3_Bus_Stop)
        .field("L4_Bus_Stop", &V::L4_Bus_Stop)
        .field("L5_Bus_Stop", &V::L5_Bus_Stop)
        .field("L6_Bus_Stop", &V::L6_Bus_Stop)
        .field("L7_Bus_Stop", &V::L7_Bus_Stop)
        .field("L8_Bus_Stop", &V::L8_Bus_Stop)
        .field("Fadein", &V::Fadein)
        .field("UI_Hide", &V::UI_Hide)
        .field("img", &V::img)
        .field("L1_FirstStop_Hide_Person", &V::L1_FirstStop_Hide_Person)
        .field("L2_FirstStop_Hide_Person", &V::L2_FirstStop_Hide_Person)
        .field("L2_SecondStop_Hide_Person", &V::L2_SecondStop_Hide_Person)
        .field("L4_FirstStop_Hide_Person", &V::L4_FirstStop_Hide_Person)
        .field("L5_FirstStop_Hide_Person", &V::L5_FirstStop_Hide_Person)
        .field("L6_FirstStop_Hide_Person", &V::L6_FirstStop_Hide_Person)
        .field("L7_FirstStop_Hide_Person", &V::L7_FirstStop_Hide_Person)
        .field("L8_FirstStop_Hide_Person", &V::L8_FirstStop_Hide_Person)
        .field("L1_FirstStop_Bus_child", &V::L1_FirstStop_Bus_child)
        .field("L2_SecondStop_Bus_Child", &V::L2_SecondStop_Bus_Child)
        .field("L4_FirstStop_Bus_Child", &V::L4_FirstStop_Bus_Child)
        .field("L5_FirstStop_Bus_Child", &V::L5_FirstStop_Bus_Child)
        .field("L6_FirstStop_Bus_Child", &V::L6_FirstStop_Bus_Child)
        .field("L7_FirstStop_Bus_Child", &V::L7_FirstStop_Bus_Child)
        .field("L8_FirstStop_Bus_Child", &V::L8_FirstStop_Bus_Child)
        .field("Internal_camera", &V::Internal_camera)
        .field("zorvCam", &V::zorvCam);
    // Decided at compile time, because the members named here are required only of the bus class.
    if constexpr (is_bus) {
        d.field("L1_Sit_Person", &V::L1_Sit_Person)
            .field("L2_Sit_Person", &V::L2_Sit_Person)
            .field("L4_Sit_Person", &V::L4_Sit_Person)
            .field("L5_Sit_Person", &V::L5_Sit_Person)
            .field("L6_Sit_Person", &V::L6_Sit_Person)
            .field("L7_Sit_Person", &V::L7_Sit_Person)
            .field("L8_Sit_Person", &V::L8_Sit_Person);
    }
    d.field("Drop_Person_Hide", &V::Drop_Person_Hide)
        .field("L3_Drop_Person_Hide", &V::L3_Drop_Person_Hide)
        .field("Barrier", &V::Barrier)
        .field("Petrol_fill_image", &V::Petrol_fill_image)
        .field("Byesound", &V::Byesound)
        .field("busdoorsound", &V::busdoorsound);
    if constexpr (!is_bus) d.field("CarAll", &V::CarAll);

    // These are the names that invoke receives, some as literals and some from the closing column.
    // Renaming one means changing the string in both places.
    d.method("FadeDelay", &V::FadeDelay)
        .method("Camera_Change", &V::Camera_Change)
        .method("byeSoundDelay", &V::byeSoundDelay)
        .method("Delay", &V::Delay)
        .method("DialogBoxDelay", &V::DialogBoxDelay);

    // Every route target the rows reach must be there, with the child 1 that reaching destroys.
    using Route = std::vector<Ref<GameObject>> V::*;
    const std::pair<const char*, Route> routes[] = {{"L1_Bus_stop", &V::L1_Bus_stop}, {"L2_Bus_stop", &V::L2_Bus_stop},
                                                    {"L3_Bus_Stop", &V::L3_Bus_Stop}, {"L4_Bus_Stop", &V::L4_Bus_Stop},
                                                    {"L5_Bus_Stop", &V::L5_Bus_Stop}, {"L6_Bus_Stop", &V::L6_Bus_Stop},
                                                    {"L7_Bus_Stop", &V::L7_Bus_Stop}, {"L8_Bus_Stop", &V::L8_Bus_Stop}};
    // Lengths are taken from the entry rows, so a row with a higher target raises the requirement
    // by itself. The level 8 route must hold 4 targets, the level 1 route 2.
    for (const auto& [name, route] : routes) {
        const int length = route_length<V>(route);
        d.min_length(name, length).need(field(name).entries(0, length).child(1));
    }
    // Fixed by the tables: barrier rows use entries 0 to 2, and the list groups of levels 2 and 3
    // use entries 0 and 1.
    d.min_length("Barrier", 3).min_length("L2_SecondStop_Bus_Child", 2).min_length("L3_Drop_Person_Hide", 2);

    // Child 0 sounds the door, child 2 the goodbye.
    d.need(self().component<RigidBody>())
        .need(self().child(0).component<AudioSource>())
        .need(self().child(2).component<AudioSource>())
        .need(field("Fadein").clip("FadeIn"))
        .need(field("Barrier").entries(0, 3).clip("BarrierAnim"))
        .need(field("zorvCam").component<AudioSource>())
        .need(field("img").component<Image>());
    // Follows door(): the bus plays its clips on child 0, the car on CarAll. A vehicle with a
    // different door_on_body setting would need this split changed too.
    if constexpr (is_bus) {
        d.need(self().child(0).component<Animation>())
            .need(self().child(0).clip(V::style.door_open_clip))
            .need(self().child(0).clip(V::style.door_close_clip));
    } else {
        d.need(field("CarAll").clip(V::style.door_open_clip)).need(field("CarAll").clip(V::style.door_close_clip));
    }
    // Every group that walks: its first three children each carry an animator with "ToWalk".
    for (const char* name :
         {"L1_FirstStop_Bus_child", "L4_FirstStop_Bus_Child", "L5_FirstStop_Bus_Child", "L6_FirstStop_Bus_Child",
          "L7_FirstStop_Bus_Child", "L8_FirstStop_Bus_Child", "Drop_Person_Hide"})
        d.need(field(name).children(0, 3).parameter("ToWalk"));
    // The same demand for the groups held in lists, asked of both entries.
    d.need(field("L2_SecondStop_Bus_Child").entries(0, 2).children(0, 3).parameter("ToWalk"))
        .need(field("L3_Drop_Person_Hide").entries(0, 2).children(0, 3).parameter("ToWalk"));
}

// The template's bodies are in this source file, so each vehicle class must be instantiated here;
// a further one without its own line would fail to link.
template class RouteMission<VehicleController>;
template class RouteMission<VehicleController_Car>;

}  // namespace sr
