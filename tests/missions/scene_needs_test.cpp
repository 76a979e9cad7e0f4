// What the mission controllers ask of their scene, as the scene check reads it: a scene wired
// like the game's passes, and one thing taken away is named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/scene_file/scene_check.h"
#include "engine/scene_file/scene_description.h"
#include "missions/register_missions.h"
#include "platform/game_tables.h"
#include "tests/missions/mission_rig.h"

namespace sr::tests {
namespace {

using nlohmann::json;

// Builds one object of the scene file. Components and children are present even when empty, so the
// cases below can index into them or replace them without first checking that they exist.
json object(const std::string& name, json components = json::array(), json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// An Animation component that lists its clips by name. The names must match clips that check()
// adds to the assets.
json animation(std::initializer_list<const char*> clips) { return {{"type", "Animation"}, {"clips", clips}}; }

// A children's group as the controllers need it: Child0 to Child2, each with an Animator that
// declares ToWalk. Declaring the parameter is what counts, and its value starts as false.
json walkers(const std::string& name) {
    json children = json::array();
    for (int i = 0; i < 3; ++i)
        children.push_back(object("Child" + std::to_string(i),
                                  json::array({{{"type", "Animator"}, {"parameters", {{"ToWalk", false}}}}})));
    return object(name, json::array(), children);
}

// The controller's scene, in the scene file's terms; the objects are named as in the rig.
json mission_scene(Mode mode) {
    // Builds two things side by side: the root objects, and the controller's fields that refer to
    // them by name or path. Each name has to be the same in both. The fields are attached to the
    // Vehicle at the end, once they are all collected.
    const bool bus = mode == Mode::Bus;
    json fields = json::object();
    json roots = json::array();
    for (int level = 1; level <= sr::game_tables().level_count(); ++level) {
        json targets = json::array();
        // Makes as many targets as the route has, numbered from 0, and lists them in route order
        // for the level's field.
        for (int k = 0; k < route_length(level); ++k) {
            const std::string name = "L" + std::to_string(level) + "_Target" + std::to_string(k);
            // The order of the two children matters: Ring is child 0 and Arrow is child 1, and the
            // controller's needs refer to child 1.
            roots.push_back(object(name, json::array(), json::array({object("Ring"), object("Arrow")})));
            targets.push_back(name);
        }
        // Written out because the spelling is not regular: the first two end in a small "stop",
        // the others in "Stop". A name built from the level number would miss fields. The list
        // holds eight names and is indexed by level - 1, so the game tables must not have more
        // than eight levels.
        static const char* route_fields[] = {"L1_Bus_stop", "L2_Bus_stop", "L3_Bus_Stop", "L4_Bus_Stop",
                                             "L5_Bus_Stop", "L6_Bus_Stop", "L7_Bus_Stop", "L8_Bus_Stop"};
        fields[route_fields[level - 1]] = targets;
    }
    roots.push_back(object("Fadein", json::array({animation({"FadeIn"})})));
    roots.push_back(object("UI_Hide"));
    // The meters are children of Canvas, so the fields below name them by path, as in
    // Canvas/BoardingMeter.
    roots.push_back(object("Canvas", json::array(),
                           json::array({object("BoardingMeter", json::array({{{"type", "Image"}}})),
                                        object("RefuelMeter", json::array({{{"type", "Image"}}}))})));
    roots.push_back(object("InternalCamera", json::array({{{"type", "Camera"}}})));
    roots.push_back(object("ZorvCam", json::array({{{"type", "AudioSource"}}})));
    // For these groups the field has the same name as the object, so one list fills both. They are
    // only shown or hidden and need no components.
    for (const char* name : {"L1_FirstStop_Hide_Person", "L2_FirstStop_Hide_Person", "L2_SecondStop_Hide_Person",
                             "L4_FirstStop_Hide_Person", "L5_FirstStop_Hide_Person", "L6_FirstStop_Hide_Person",
                             "L7_FirstStop_Hide_Person", "L8_FirstStop_Hide_Person"}) {
        roots.push_back(object(name));
        fields[name] = name;
    }
    // Unlike the waiting groups these walk, so each needs children with animators.
    for (const char* name :
         {"L1_FirstStop_Bus_child", "L4_FirstStop_Bus_Child", "L5_FirstStop_Bus_Child", "L6_FirstStop_Bus_Child",
          "L7_FirstStop_Bus_Child", "L8_FirstStop_Bus_Child", "Drop_Person_Hide"}) {
        roots.push_back(walkers(name));
        fields[name] = name;
    }
    // These two fields are lists of groups. The first push_back turns the still empty JSON value
    // into an array, giving for instance L2_SecondStop_Bus_Child0 and L2_SecondStop_Bus_Child1.
    for (const char* list : {"L2_SecondStop_Bus_Child", "L3_Drop_Person_Hide"}) {
        for (int i = 0; i < 2; ++i) {
            roots.push_back(walkers(list + std::to_string(i)));
            fields[list].push_back(list + std::to_string(i));
        }
    }
    if (bus) {
        // Level 3 has no entry here: it has no seated group.
        for (const char* name : {"L1_Sit_Person", "L2_Sit_Person", "L4_Sit_Person", "L5_Sit_Person", "L6_Sit_Person",
                                 "L7_Sit_Person", "L8_Sit_Person"}) {
            roots.push_back(object(name));
            fields[name] = name;
        }
    } else {
        // The car's door clips sit on the whole body, so the car gets this object where the bus
        // has an Animation on its door.
        roots.push_back(object("CarAll", json::array({animation({"CarDoorOpenWithAll", "CarDoorCloseWithAll"})})));
        fields["CarAll"] = "CarAll";
    }
    for (const char* name : {"Barrier0", "Barrier1", "Barrier2"}) {
        roots.push_back(object(name, json::array({animation({"BarrierAnim"})})));
        fields["Barrier"].push_back(name);
    }
    fields["Fadein"] = "Fadein";
    fields["UI_Hide"] = "UI_Hide";
    fields["img"] = "Canvas/BoardingMeter";
    fields["Internal_camera"] = "InternalCamera";
    fields["zorvCam"] = "ZorvCam";
    fields["Petrol_fill_image"] = "Canvas/RefuelMeter";
    // Sounds are named by asset, not by object. Both names must be among those that check() adds.
    fields["Byesound"] = "bye";
    fields["busdoorsound"] = "door";

    // Both vehicles play the door sound from here, but only the bus animates this object. The
    // Animation comes second, and the door clip case reaches it as component 1.
    json door_components = json::array({{{"type", "AudioSource"}}});
    if (bus) door_components.push_back(animation({"DoorAnim", "Door_Close_Anim"}));
    // The order of components and children is relied on below: RigidBody is component 0, the
    // controller is component 2, Door is child 0 and Voice is child 2. Seats carries nothing but
    // keeps Voice at its place.
    roots.push_back(object("Vehicle",
                           json::array({{{"type", "RigidBody"}},
                                        {{"type", "BoxCollider"}, {"size", {2, 4}}},
                                        {{"type", "Behaviour"},
                                         {"class", bus ? "VehicleController" : "VehicleController_Car"},
                                         {"fields", fields}}}),
                           json::array({object("Door", door_components), object("Seats"),
                                        object("Voice", json::array({{{"type", "AudioSource"}}}))})));
    return {{"scene", "Missions"}, {"objects", roots}};
}

// Returns the faults as text, one line each, and an empty list for a scene without any. The clips
// and sounds are added with default contents because the scene refers to them by name.
std::vector<std::string> check(const json& doc) {
    register_missions_behaviours(BehaviourRegistry::instance());
    Assets assets;
    for (const char* clip :
         {"DoorAnim", "Door_Close_Anim", "CarDoorOpenWithAll", "CarDoorCloseWithAll", "FadeIn", "BarrierAnim"})
        assets.add_clip(clip, ClipAsset{});
    for (const char* sound : {"door", "bye"}) assets.add_sound(sound, SoundRecipe{});
    std::vector<SceneFault> faults;
    // Reading and checking write into the same list, so a scene that cannot be read properly shows
    // up as a fault too and does not pass as clean.
    SceneDescription scene = read_scene(doc, "Missions.json", "Missions", faults);
    SceneCheck(assets, BehaviourRegistry::instance(), {"Untagged"}).check(scene, faults);
    std::vector<std::string> lines;
    for (const SceneFault& f : faults) lines.push_back(f.to_string());
    return lines;
}

// Returns a reference into the document, so a change made through it alters the scene itself. It
// searches root objects only, not their children.
json& root(json& doc, const std::string& name) {
    for (json& o : doc["objects"])
        if (o["name"] == name) return o;
    // A misspelt name in a case stops the test here. Otherwise nothing would be taken away and the
    // case would fail for a misleading reason.
    throw std::logic_error("no root " + name);
}

// The baseline for the cases below: as both scenes start without faults, a fault found there comes
// from the one thing taken away.
TEST(MissionSceneNeeds, AFullyWiredSceneIsClean) {
    EXPECT_THAT(check(mission_scene(Mode::Bus)), ::testing::IsEmpty());
    EXPECT_THAT(check(mission_scene(Mode::Car)), ::testing::IsEmpty());
}

// One removal and the words by which its fault is recognised. The description is free text and
// also becomes the test's name.
struct NeedCase {
    const char* what;
    Mode mode;
    std::function<void(json&)> take_away;
    const char* named;  // a piece of the fault line
};

class MissionSceneNeed : public ::testing::TestWithParam<NeedCase> {};

// Each case edits its own freshly built scene, so removals cannot add up. Other fault lines may
// appear beside the expected one, since it is enough that one line contains the text.
TEST_P(MissionSceneNeed, NamesWhatIsMissing) {
    json doc = mission_scene(GetParam().mode);
    GetParam().take_away(doc);
    EXPECT_THAT(check(doc), ::testing::Contains(::testing::HasSubstr(GetParam().named)));
}

// The removals address parts by position, so reordering what mission_scene() builds would make
// them remove something else. Several cases take the last item of a list on purpose, such as
// L8_Target3 or the third barrier: they fail if only the first items are checked.
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionSceneNeed,
    ::testing::Values(
        NeedCase{
            .what = "bus door close clip",
            .mode = Mode::Bus,
            .take_away = [](json& d) { root(d, "Vehicle")["children"][0]["components"][1]["clips"] = {"DoorAnim"}; },
            .named = "Door_Close_Anim"},
        NeedCase{.what = "car door on the body",
                 .mode = Mode::Car,
                 .take_away = [](json& d) { root(d, "CarAll")["components"][0]["clips"] = {"CarDoorOpenWithAll"}; },
                 .named = "CarDoorCloseWithAll"},
        NeedCase{.what = "goodbye voice",
                 .mode = Mode::Bus,
                 .take_away = [](json& d) { root(d, "Vehicle")["children"].erase(2); },
                 .named = "child 2"},
        NeedCase{.what = "rigid body",
                 .mode = Mode::Car,
                 .take_away = [](json& d) { root(d, "Vehicle")["components"].erase(0); },
                 .named = "RigidBody"},
        NeedCase{.what = "the last route target's child 1",
                 .mode = Mode::Bus,
                 .take_away = [](json& d) { root(d, "L8_Target3")["children"].erase(1); },
                 .named = "child 1 of \"L8_Target3\""},
        NeedCase{.what = "a third barrier",
                 .mode = Mode::Bus,
                 .take_away = [](json& d) { root(d, "Vehicle")["components"][2]["fields"]["Barrier"].erase(2); },
                 .named = "\"Barrier\""},
        NeedCase{.what = "a walker's animator",
                 .mode = Mode::Car,
                 .take_away = [](json& d) { root(d, "Drop_Person_Hide")["children"][2]["components"] = json::array(); },
                 .named = "Drop_Person_Hide/Child2"},
        NeedCase{.what = "level 3's second leaving group",
                 .mode = Mode::Bus,
                 .take_away =
                     [](json& d) {
                         // The Animator stays and only its parameter goes, whereas the walker case
                         // above removes the whole component. It is also the second group of its
                         // list.
                         root(d, "L3_Drop_Person_Hide1")["children"][0]["components"][0]["parameters"] = json::object();
                     },
                 .named = "ToWalk"},
        NeedCase{.what = "the fade clip",
                 .mode = Mode::Bus,
                 .take_away = [](json& d) { root(d, "Fadein")["components"] = json::array(); },
                 .named = "FadeIn"},
        NeedCase{.what = "the chase camera's audio",
                 .mode = Mode::Car,
                 .take_away = [](json& d) { root(d, "ZorvCam")["components"] = json::array(); },
                 .named = "ZorvCam"}),
    [](const auto& param_info) {
        // GoogleTest names may hold only letters, digits and underscores, so "level 3's second
        // leaving group" becomes level_3_s_second_leaving_group. Two descriptions that differ only
        // in punctuation would clash. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = param_info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace sr::tests
