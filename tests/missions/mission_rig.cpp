/*
 * Builds a small world for the mission tests and lets them drive and observe it. Constructing a
 * rig registers the classes, adds the assets and opens a scene whose builder creates the objects
 * first and the vehicle's controller last, since the controller's fields are filled by looking
 * those objects up by name. A test then sets the vehicle on a zone, runs frames until a probe or
 * the trace meets a condition, and counts recorded events. Reopening the scene keeps the engine
 * and its trace, so counts run on across levels.
 */
#include "tests/missions/mission_rig.h"

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/components.h"
#include "engine/physics/colliders.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "level_flow/register_level_flow.h"
#include "missions/register_missions.h"
#include "platform/game_tables.h"

namespace sr::tests {

namespace {

constexpr const char* scene_name = "Missions";

// The registry is one instance for the whole process while tests make many rigs, so the classes
// are added on the first call only.
void register_classes() {
    static bool done = false;
    if (done) return;
    done = true;
    BehaviourRegistry& registry = BehaviourRegistry::instance();
    register_missions_behaviours(registry);
    register_level_flow_behaviours(registry);
    registry.add<ZoneProbe>("ZoneProbe");
}

// The cast is unchecked: T must be the class registered under class_name. An unknown name throws
// at once instead of leaving the scene without the behaviour.
template <class T>
T& add_behaviour(Engine& e, Ref<GameObject> object, const char* class_name) {
    const ClassInfo* info = BehaviourRegistry::instance().find(class_name);
    if (!info) throw std::logic_error(std::string("rig: no class ") + class_name);
    return static_cast<T&>(e.world().add_behaviour(*object, *info));
}

// Each clip is looked up in the assets by the name it is added under, so the constructor has to
// add the assets before the scene is built.
AnimationImpl& player(Engine& e, Ref<GameObject> object, std::initializer_list<const char*> clips) {
    auto& p = object->add_component<AnimationImpl>();
    for (const char* clip : clips) p.add_clip(clip, e.assets().find_clip(clip));
    return p;
}

// A group of children who walk: three, each with an animator that knows "ToWalk".
Ref<GameObject> walkers(Engine& e, std::string name) {
    // The group starts switched off, and a stop's opening switches it on. The names Child0 to
    // Child2 are part of the paths the tests expect in the trace.
    Ref<GameObject> group = e.create_object(std::move(name), {}, false);
    for (int i = 0; i < 3; ++i) {
        Ref<GameObject> child = e.create_object("Child" + std::to_string(i), group);
        child->add_component<AnimatorImpl>().add_parameter("ToWalk", false);
    }
    return group;
}

Ref<GameObject> plain(Engine& e, std::string name, bool active = false) {
    return e.create_object(std::move(name), {}, active);
}

ImageImpl& image(Ref<GameObject> object, float fill) {
    auto& img = object->add_component<ImageImpl>();
    img.set_fill_amount(fill);
    return img;
}

// The fields both controllers share, filled from the scene's objects.
template <class V>
void fill_common(Engine& e, V& c, Ref<GameObject> internal_camera) {
    // The table is indexed by level - 1, so it needs an entry for each level that level_count
    // gives. Targets are appended in order, which puts Target0 at index 0 as long as the
    // controller's lists start empty.
    std::vector<Ref<GameObject>>* routes[] = {&c.L1_Bus_stop, &c.L2_Bus_stop, &c.L3_Bus_Stop, &c.L4_Bus_Stop,
                                              &c.L5_Bus_Stop, &c.L6_Bus_Stop, &c.L7_Bus_Stop, &c.L8_Bus_Stop};
    for (int level = 1; level <= sr::game_tables().level_count(); ++level)
        for (int k = 0; k < route_length(level); ++k)
            routes[level - 1]->push_back(e.find("L" + std::to_string(level) + "_Target" + std::to_string(k)));
    c.Fadein = e.find("Fadein");
    c.UI_Hide = e.find("UI_Hide");
    c.img = e.find("BoardingMeter");
    c.L1_FirstStop_Hide_Person = e.find("L1_FirstStop_Hide_Person");
    c.L2_FirstStop_Hide_Person = e.find("L2_FirstStop_Hide_Person");
    c.L2_SecondStop_Hide_Person = e.find("L2_SecondStop_Hide_Person");
    c.L4_FirstStop_Hide_Person = e.find("L4_FirstStop_Hide_Person");
    c.L5_FirstStop_Hide_Person = e.find("L5_FirstStop_Hide_Person");
    c.L6_FirstStop_Hide_Person = e.find("L6_FirstStop_Hide_Person");
    c.L7_FirstStop_Hide_Person = e.find("L7_FirstStop_Hide_Person");
    c.L8_FirstStop_Hide_Person = e.find("L8_FirstStop_Hide_Person");
    // Level 1's group is spelled with a small c in child; the scene, this lookup and the expected
    // steps must agree on it.
    c.L1_FirstStop_Bus_child = e.find("L1_FirstStop_Bus_child");
    c.L2_SecondStop_Bus_Child = {e.find("L2_SecondStop_Bus_Child0"), e.find("L2_SecondStop_Bus_Child1")};
    c.L4_FirstStop_Bus_Child = e.find("L4_FirstStop_Bus_Child");
    c.L5_FirstStop_Bus_Child = e.find("L5_FirstStop_Bus_Child");
    c.L6_FirstStop_Bus_Child = e.find("L6_FirstStop_Bus_Child");
    c.L7_FirstStop_Bus_Child = e.find("L7_FirstStop_Bus_Child");
    c.L8_FirstStop_Bus_Child = e.find("L8_FirstStop_Bus_Child");
    // The inside camera is handed over as a component and the outside one as an object, so the
    // camera component must already be in place here.
    c.Internal_camera = internal_camera->get_component<Camera>();
    c.zorvCam = e.find("ZorvCam");
    c.Drop_Person_Hide = e.find("Drop_Person_Hide");
    c.L3_Drop_Person_Hide = {e.find("L3_Drop_Person_Hide0"), e.find("L3_Drop_Person_Hide1")};
    c.Barrier = {e.find("Barrier0"), e.find("Barrier1"), e.find("Barrier2")};
    c.Petrol_fill_image = e.find("RefuelMeter")->get_component<Image>();
    c.Byesound = e.assets().find_sound("bye");
    c.busdoorsound = e.assets().find_sound("door");
}

}  // namespace

// Gives the number of targets in a level, which is also the number of zones in route_of. The level
// must be from 1 to 8, as nothing checks it: level 8 reads lengths[7], which is 4, for L8_Target0
// to L8_Target3.
int route_length(int level) {
    static constexpr int lengths[] = {2, 3, 2, 3, 3, 3, 2, 4};
    return lengths[level - 1];
}

// Lists a level's zones in driving order. Levels 4, 6 and 8 share the tag Level4_Refill, and a
// level outside 1 to 8 gives an empty route.
std::vector<std::string> route_of(int level) {
    switch (level) {
        case 1:
            return {"Level1_Stop1", "Level1_Drop"};
        case 2:
            return {"Level2_Stop1", "Level2_Stop2", "Level2_Drop"};
        case 3:
            return {"Level3_Drop1", "Level3_Drop2"};
        case 4:
            return {"Level4_Stop1", "Level4_Refill", "Level4_Drop"};
        case 5:
            return {"Level5_Stop1", "Level5_Drop", "Parking"};
        case 6:
            return {"Level6_Stop1", "Level4_Refill", "Level6_Drop"};
        case 7:
            return {"Level7_Stop1", "Level7_Drop"};
        case 8:
            return {"Level8_Stop1", "Level8_Drop", "Level4_Refill", "Level8_Park"};
    }
    return {};
}

// Classes and assets must be there before open_scene runs the builder. Recording is switched on
// ahead of both, so that start-up is traced too.
MissionRig::MissionRig(RigOptions settings) : options_(std::move(settings)) {
    register_classes();
    engine.trace().set_recording(true);
    Assets& a = engine.assets();
    for (const char* clip :
         {"DoorAnim", "Door_Close_Anim", "CarDoorOpenWithAll", "CarDoorCloseWithAll", "FadeIn", "BarrierAnim"})
        a.add_clip(clip, ClipAsset{});
    for (const char* sound : {"door", "bye", "complete"}) a.add_sound(sound, SoundRecipe{});
    // The callback holds this and runs again on a reload, so the rig must stay at its address
    // while the engine is in use.
    engine.register_scene(scene_name, [this](Engine& e) { build(e); });
    engine.open_scene(scene_name);
    // The builder makes the manager, so the level can be set only once the scene is open, and has
    // to be set again after a reload.
    manager().uservalue = options_.level;
}

// Plays the part of loading another level: the builder runs again, while static latches and the
// trace carry over. A clip played once before and once after counts as two.
void MissionRig::reload() {
    engine.open_scene(scene_name);
    manager().uservalue = options_.level;
}

void MissionRig::build(Engine& e) {
    // The vehicle: child 0 the door, child 2 the goodbye voice.
    Ref<GameObject> vehicle = e.create_object("Vehicle");
    vehicle->add_component<RigidBody>();
    auto& body = vehicle->add_component<BoxCollider>();
    body.width = 2.0f;
    body.depth = 4.0f;
    Ref<GameObject> door = e.create_object("Door", vehicle);
    door->add_component<AudioSourceImpl>();
    // Only the bus gets clips on its door. The car's door clips are on CarAll, which is created in
    // both modes.
    if (!is_car()) player(e, door, {"DoorAnim", "Door_Close_Anim"});
    // This object keeps the voice at child index 2.
    e.create_object("Seats", vehicle);
    e.create_object("Voice", vehicle)->add_component<AudioSourceImpl>();
    player(e, plain(e, "CarAll", true), {"CarDoorOpenWithAll", "CarDoorCloseWithAll"});

    player(e, plain(e, "Fadein"), {"FadeIn"});
    plain(e, "UI_Hide");
    image(plain(e, "BoardingMeter", true), options_.boarding_meter);
    image(plain(e, "RefuelMeter"), options_.refuel_meter);
    Ref<GameObject> internal_camera = plain(e, "InternalCamera");
    internal_camera->add_component<CameraImpl>();
    plain(e, "ZorvCam", true)->add_component<AudioSourceImpl>();

    for (int level = 1; level <= sr::game_tables().level_count(); ++level) {
        for (int k = 0; k < route_length(level); ++k) {
            Ref<GameObject> target = plain(e, "L" + std::to_string(level) + "_Target" + std::to_string(k), true);
            e.create_object("Ring", target);
            e.create_object("Arrow", target);
        }
    }
    // The waiting children start switched on because an entry is expected to switch them off. The
    // walking groups and the seated children start off.
    for (const char* name : {"L1_FirstStop_Hide_Person", "L2_FirstStop_Hide_Person", "L2_SecondStop_Hide_Person",
                             "L4_FirstStop_Hide_Person", "L5_FirstStop_Hide_Person", "L6_FirstStop_Hide_Person",
                             "L7_FirstStop_Hide_Person", "L8_FirstStop_Hide_Person"})
        plain(e, name, true);
    for (const char* name :
         {"L1_FirstStop_Bus_child", "L2_SecondStop_Bus_Child0", "L2_SecondStop_Bus_Child1", "L4_FirstStop_Bus_Child",
          "L5_FirstStop_Bus_Child", "L6_FirstStop_Bus_Child", "L7_FirstStop_Bus_Child", "L8_FirstStop_Bus_Child",
          "Drop_Person_Hide", "L3_Drop_Person_Hide0", "L3_Drop_Person_Hide1"})
        walkers(e, name);
    for (const char* name : {"L1_Sit_Person", "L2_Sit_Person", "L4_Sit_Person", "L5_Sit_Person", "L6_Sit_Person",
                             "L7_Sit_Person", "L8_Sit_Person"})
        plain(e, name);
    for (const char* name : {"Barrier0", "Barrier1", "Barrier2"}) player(e, plain(e, name, true), {"BarrierAnim"});

    // The level flow the controllers report to.
    Ref<GameObject> gauge = plain(e, "FuelGauge", true);
    ImageImpl& fuel = image(gauge, options_.fuel);
    add_behaviour<Image_Timer>(e, gauge, "Image_Timer").Fuel_Filler = ref_to(fuel);
    Ref<GameObject> manager_object = plain(e, "LevelManager", true);
    manager_object->add_component<AudioSourceImpl>();
    auto& lm = add_behaviour<LevelManage>(e, manager_object, "LevelManage");
    lm.UI_Hide = e.find("UI_Hide");
    lm.Level_Complete_Dialogbox = plain(e, "LevelComplete");
    lm.SoundManagerObject = plain(e, "SoundManager", true);
    lm.LevelCompleteSound = e.assets().find_sound("complete");

    Ref<GameObject> zones = plain(e, "Zones", true);
    float x = 0.0f;
    for (const std::string& tag : options_.zones) {
        // Stepping before the first zone keeps the origin free, and a third zone stands at 120. A
        // gap of 40 is far more than the boxes measure, so the vehicle touches one zone at a time.
        x += 40.0f;
        Ref<GameObject> z = e.create_object(tag, zones);
        z->set_tag(tag);
        z->set_position({x, 0.0f, 0.0f});
        auto& box = z->add_component<BoxCollider>();
        box.width = 6.0f;
        box.depth = 8.0f;
        box.set_trigger(true);
        add_behaviour<ZoneProbe>(e, z, "ZoneProbe");
    }

    // The controller comes after everything it looks up. Only the car is given CarAll, and only
    // the bus the seated children.
    if (is_car()) {
        auto& c = add_behaviour<VehicleController_Car>(e, vehicle, "VehicleController_Car");
        fill_common(e, c, internal_camera);
        c.CarAll = e.find("CarAll");
    } else {
        auto& c = add_behaviour<VehicleController>(e, vehicle, "VehicleController");
        fill_common(e, c, internal_camera);
        c.L1_Sit_Person = e.find("L1_Sit_Person");
        c.L2_Sit_Person = e.find("L2_Sit_Person");
        c.L4_Sit_Person = e.find("L4_Sit_Person");
        c.L5_Sit_Person = e.find("L5_Sit_Person");
        c.L6_Sit_Person = e.find("L6_Sit_Person");
        c.L7_Sit_Person = e.find("L7_Sit_Person");
        c.L8_Sit_Person = e.find("L8_Sit_Person");
    }
}

// EXPECT_TRUE does not end the test, so a missing object is reported and the empty reference still
// goes back to the caller.
Ref<GameObject> MissionRig::object(std::string_view path) const {
    Ref<GameObject> found = const_cast<Engine&>(engine).find(path);
    EXPECT_TRUE(found) << "no object " << path;
    return found;
}

Behaviour& MissionRig::controller() const {
    if (is_car()) return *vehicle()->get_component<VehicleController_Car>();
    return *vehicle()->get_component<VehicleController>();
}

// Moves the vehicle in one jump; the probe can count the entry only once frames are run.
void MissionRig::place(std::string_view tag) { vehicle()->set_position(zone(tag)->position()); }

// The zones lie at z = 0, so at -100 the vehicle is clear of them.
void MissionRig::park_aside() { vehicle()->set_position({0.0f, 0.0f, -100.0f}); }

// The probe is fetched once and held by reference, so the scene must not be reloaded while this
// runs.
bool MissionRig::run_until_stays(std::string_view tag, int stays, int max_frames) {
    ZoneProbe& p = probe(tag);
    return run_until([&] { return p.stays >= stays; }, max_frames);
}

// The condition is tested before each frame and once more after the last. One that already holds
// runs no frame, and one met in the final frame still counts.
bool MissionRig::run_until(const std::function<bool()>& condition, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (condition()) return true;
        engine.run_frame();
    }
    return condition();
}

int MissionRig::count(std::string_view event, trace_query::Fields fields) const {
    return trace_query::count(const_cast<Engine&>(engine).trace(), event, fields);
}

int MissionRig::hand_overs() const {
    const Trace& trace = const_cast<Engine&>(engine).trace();
    if (trace_query::mark(trace) < hand_overs_read_to_) {  // the recording was cleared
        hand_overs_read_to_ = 0;
        hand_overs_ = 0;
    }
    // Only events since the last call are read, because run_until may ask after each frame: with
    // 500 already read, the next count starts there and is added to the total.
    hand_overs_ += trace_query::count(trace, "store", {{"key", "UnlockLevels"}}, hand_overs_read_to_);
    hand_overs_read_to_ = trace_query::mark(trace);
    return hand_overs_;
}

// Counts over the whole recording, reloads included, so plays from an earlier level are part of
// the number.
int MissionRig::clip_plays(std::string_view path, std::string_view clip) const {
    return count("clip", {{"path", path}, {"clip", clip}});
}

int MissionRig::one_shots(std::string_view path) const { return count("one_shot", {{"path", path}}); }

}  // namespace sr::tests
