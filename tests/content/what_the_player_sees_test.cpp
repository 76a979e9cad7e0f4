// What the player sees in the real scenes: children boarding in the inside view, the seated
// above the floor, the zone strip's caption, both languages on every text, zones that open in
// route order, kerbs that are not walls, and a main menu whose buttons each do one thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/components.h"
#include "engine/input.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"
#include "platform/game_tables.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/content/content_fixture.h"

namespace sr::tests {
namespace {

// Sets up a moment of play in the real scenes by moving the vehicle or switching a zone on, runs
// frames, and looks at what is then shown. Level tests share one way in: level and vehicle go into
// the store, then the city opens on them. Children's positions are judged in the vehicle's own
// frame, so the same limits hold whichever way the road runs. Parameterised suites repeat a check
// over levels, vehicles or zone kinds with a fresh Content per case. Tests that walk whole scenes
// also count what they met, so an empty walk cannot pass.
std::string level_path(int n) { return "Levels/Level" + std::to_string(n); }

void open_level(Engine& e, int level, int vehicle) {
    e.store().set("LevelNo", level);
    e.store().set("CarNo", vehicle);
    e.open_scene("Zorv City");
    e.run_frames(2);
}

// Where a point lies in the vehicle's frame: metres to its right and ahead of its centre.
struct Local {
    float right, ahead;
};
// Uses the yaw alone, so pitch and roll do not enter, and projects the offset on the vehicle's
// right and forward axes. At yaw 0 and position (10, 20), the point (12, 25) lies 2 to the right
// and 5 ahead; points to the left or behind come out negative.
Local in_vehicle(const GameObject& vehicle, Vec3 p) {
    Vec3 c = vehicle.position();
    Quat q = Quat::from_yaw(vehicle.rotation().yaw());
    Vec3 r = q.rotate({1, 0, 0}), f = q.rotate({0, 0, 1});
    float dx = p.x - c.x, dz = p.z - c.z;
    return {dx * r.x + dz * r.z, dx * f.x + dz * f.z};
}

// Holds the vehicle at the zone in its lane, door side towards the waiting children.
void pull_up_at(GameObject& vehicle, GameObject& zone, const GameObject& waiting) {
    float yaw = waiting.rotation().yaw();  // the children face the road
    Vec3 towards_road = Quat::from_yaw(yaw).rotate({0, 0, 1});
    Vec3 z = zone.position();
    vehicle.set_rotation(Quat::from_yaw(yaw + 90.0f));  // its right towards the pavement
    // Four metres from the zone's centre towards the children: if they face +z, the vehicle ends
    // up on the -z side.
    vehicle.set_position(Vec3{z.x - towards_road.x * 4.0f, 0, z.z - towards_road.z * 4.0f});
}

struct StopCase {
    int level;
    int vehicle;
};

class Boarding : public ::testing::TestWithParam<StopCase> {};

TEST_P(Boarding, ChildrenWalkBesideTheVehicleAndEnterItsDoorInsideTheInsideView) {
    const auto [level, vehicle] = GetParam();
    Content c;
    Engine& e = c.engine;
    open_level(e, level, vehicle);
    bool bus = vehicle == sr::game_tables().bus_number();
    std::string v = bus ? "BigBus" : "SmallCar";
    GameObject& car = *e.find(v);
    GameObject& door = *e.find(v + "/Door");
    auto* camera = e.find(v + "/InternalCamera")->find_component<CameraImpl>();
    auto* drive = car.find_component<VehicleDrive>();
    ASSERT_TRUE(camera && drive);
    // The inside view lays the vehicle along a 16:9 screen.
    float across = std::max(camera->view, drive->length * 1.4f);
    // A vehicle 10 m long with a camera view below 14 gives 14 across: 7 m ahead and behind and
    // about 3.9 m to each side are in view.
    float half_along = across / 2, half_across = across * 9.0f / 16.0f / 2;
    auto in_view = [&](Vec3 p) {
        Local l = in_vehicle(car, p);
        return std::abs(l.ahead) <= half_along && std::abs(l.right) <= half_across;
    };
    std::string kids = level_path(level) + "/Kids/";
    // Zones are numbered from 0 and groups of children from 1, so Waiting1 and Boarding1 go with
    // Stop0.
    pull_up_at(car, *e.find(level_path(level) + "/Zones/Stop0"), *e.find(kids + "Waiting1"));
    Ref<GameObject> group = e.find(kids + "Boarding1");
    ASSERT_TRUE(group);
    auto* meter = e.find("Canvas/ZoneStrip/Strip/BoardingMeter")->find_component<Image>();

    float seen_outside[3] = {0, 0, 0};
    bool entered_in_view[3] = {false, false, false};
    // The meter runs down to zero, so it must stand above zero here, or the loop never runs and
    // the checks on the children fail. The limit of 1800 frames, 30 s, keeps a stuck boarding from
    // hanging the test.
    for (int frame = 0; frame < 60 * 30 && meter->fill_amount() > 0; ++frame) {
        e.run_frame();
        // Time counts only while the children are shown and the inside view is on.
        if (!group->active_self() || !e.find(v + "/InternalCamera")->active_self()) continue;
        for (int i = 0; i < 3; ++i) {
            Vec3 p = group->child(i)->position();
            Local l = in_vehicle(car, p);
            // The extra 0.3 m keeps a child at the very side of the vehicle from counting as
            // walking beside it.
            bool outside = std::abs(l.right) > drive->width / 2 + 0.3f;
            if (outside && in_view(p)) seen_outside[i] += 1.0f / 60;
            Vec3 d = door.position();
            // Latched, because the child moves on from the door and its last position says nothing
            // of the way in.
            if (std::hypot(p.x - d.x, p.z - d.z) < 0.2f && in_view(d)) entered_in_view[i] = true;
        }
    }
    // Tells a finished boarding from a loop that ran into its frame limit.
    EXPECT_EQ(meter->fill_amount(), 0.0f) << "the boarding ran to its end";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(entered_in_view[i]) << "child " << i << " reaches the door within the inside view";
        EXPECT_GT(seen_outside[i], 1.0f) << "child " << i << " is seen walking beside the vehicle";
        Local end = in_vehicle(car, group->child(i)->position());
        EXPECT_LT(std::abs(end.right), drive->width / 2) << "child " << i << " ends inside the vehicle";
    }
}

// Level 3 is left out, as it starts with its children aboard. Seven levels with two vehicles make
// 14 cases.
std::vector<StopCase> stop_cases() {
    std::vector<StopCase> cases;
    for (int n : {1, 2, 4, 5, 6, 7, 8})
        for (int v : {7, 4}) cases.push_back({n, v});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStop, Boarding, ::testing::ValuesIn(stop_cases()), [](const auto& p) {
    return "Level" + std::to_string(p.param.level) +
           (p.param.vehicle == sr::game_tables().bus_number() ? "Bus" : "Car");
});

// Looks at the group twice: a frame after it appears, when all three must be near the door, and 5
// s later, when they must be out and apart.
TEST(Leaving, ChildrenStepOutOfTheDoorOnPathsOfTheirOwn) {
    Content c;
    Engine& e = c.engine;
    open_level(e, 3, 7);
    GameObject& bus = *e.find("BigBus");
    GameObject& zone = *e.find(level_path(3) + "/Zones/Drop0");
    // Opened by hand, so the test does not depend on how far the route has come.
    zone.set_active(true);
    // The leaving group takes the place of a waiting one: pull_up_at uses nothing but its
    // rotation, to find the side of the pavement.
    pull_up_at(bus, zone, *e.find(level_path(3) + "/Kids/Leaving1"));
    Ref<GameObject> group = e.find(level_path(3) + "/Kids/Leaving1");
    e.run_until([&] { return group->active_self(); }, 5);
    ASSERT_TRUE(group->active_self());
    e.run_frames(1);
    Vec3 door = e.find("BigBus/Door")->position();
    for (int i = 0; i < 3; ++i) {
        Vec3 p = group->child(i)->position();
        EXPECT_LT(std::hypot(p.x - door.x, p.z - door.z), 1.5f) << "child " << i << " starts at the door";
    }
    e.run_frames(60 * 5);
    std::set<std::pair<int, int>> spots;
    for (int i = 0; i < 3; ++i) {
        Local l = in_vehicle(bus, group->child(i)->position());
        EXPECT_GT(l.right, 1.5f + 1.0f) << "child " << i << " has walked out on the door's side";
        // Rounded to half-metre cells: 2.6 m and 2.7 m both give 5, 3.1 m gives 6. The set reaches
        // three entries only if no two children share a cell.
        spots.insert({static_cast<int>(std::lround(l.right * 2)), static_cast<int>(std::lround(l.ahead * 2))});
    }
    EXPECT_EQ(spots.size(), 3u) << "the three are not on one spot";
}

// The loops do not ask whether a group is active, so seats that this level leaves empty are
// checked as well.
TEST(Seated, GroupsDrawAboveTheBusFloorAndSitWithinIt) {
    Content c;
    Engine& e = c.engine;
    open_level(e, 3, 7);
    GameObject& bus = *e.find("BigBus");
    // The layer of the bus's own renderer; a child on the same layer or a lower one fails.
    int floor = bus.find_component<Renderer>()->layer;
    auto* drive = bus.find_component<VehicleDrive>();
    Ref<GameObject> seats = e.find("BigBus/Seats");
    ASSERT_GE(seats->child_count(), 7);
    for (const Ref<GameObject>& group : seats->children())
        for (const Ref<GameObject>& kid : group->children()) {
            EXPECT_GT(kid->find_component<Renderer>()->layer, floor) << kid->path();
            Local l = in_vehicle(bus, kid->position());
            EXPECT_LT(std::abs(l.right), drive->width / 2) << kid->path();
            EXPECT_LT(std::abs(l.ahead), drive->length / 2) << kid->path();
        }
    EXPECT_TRUE(e.find("BigBus/Seats/L2_Sit_Person")->active_self()) << "level 3 starts with its children aboard";
}

TEST(Seated, LevelThreeHasOneVehicleSetUp) {
    Content c;
    Engine& e = c.engine;
    open_level(e, 3, 7);
    // Counted by component, so two on one object would count as two.
    int set_ups = 0;
    e.world().for_each_object([&](GameObject& o) {
        for (const auto& comp : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->class_name() == "CarChange3") ++set_ups;
    });
    EXPECT_EQ(set_ups, 1);
}

// The zone is named as under the level's Zones object; meter says whether the boarding meter shows
// for that kind of zone.
struct StripCase {
    int level;
    std::string zone;
    std::string caption;
    bool meter;
};

class Strip : public ::testing::TestWithParam<StripCase> {};

// Goes through three states in turn: no zone in use, the bus standing in the zone, and a dialog
// over the play. The strip must be hidden, shown and hidden again.
TEST_P(Strip, CaptionFollowsTheZoneKindAndHidesUnderADialog) {
    const StripCase& k = GetParam();
    Content c;
    Engine& e = c.engine;
    open_level(e, k.level, 7);
    Ref<GameObject> strip = e.find("Canvas/ZoneStrip/Strip");
    Ref<GameObject> ui_hide = e.find("Canvas/UI_Hide");
    e.run_frames(30);
    EXPECT_FALSE(strip->active_self()) << "no zone in use, no strip";
    // As if the route had come this far: the zone is open.
    GameObject& zone = *e.find(level_path(k.level) + "/Zones/" + k.zone);
    zone.set_active(true);
    // Setting the bus on the zone replaces the drive there; the frames that follow give the zone
    // time to take it up.
    e.find("BigBus")->set_position(zone.position());
    e.run_frames(10);
    ASSERT_TRUE(strip->active_self());
    EXPECT_EQ(e.find("Canvas/ZoneStrip/Strip/Caption")->find_component<Text>()->text(), k.caption);
    EXPECT_EQ(e.find("Canvas/ZoneStrip/Strip/BoardingMeter")->active_self(), k.meter);
    e.find("Canvas/PauseDialog")->set_active(true);
    e.run_frames(2);
    EXPECT_FALSE(strip->active_self()) << "a dialog covers the play";
    // The panel over the controls says nothing of its own.
    int texts = 0;
    std::function<void(const GameObject&)> count = [&](const GameObject& o) {
        if (o.find_component<Text>()) ++texts;
        for (const Ref<GameObject>& child : o.children()) count(*child);
    };
    count(*ui_hide);
    EXPECT_EQ(texts, 0);
}

// The meter goes with the two kinds that move children; refuelling and parking show the caption
// alone.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, Strip,
    ::testing::Values(StripCase{.level = 4, .zone = "Stop0", .caption = "上车中… Boarding", .meter = true},
                      StripCase{.level = 4, .zone = "Drop2", .caption = "下车中… Getting off", .meter = true},
                      StripCase{.level = 4, .zone = "Refill1", .caption = "加油中… Refuelling", .meter = false},
                      StripCase{.level = 5, .zone = "Park2", .caption = "停车… Parking", .meter = false}),
    [](const auto& p) { return p.param.zone + "OfLevel" + std::to_string(p.param.level); });

// The stop switches its zone off when it releases the vehicle, so the zone's active flag marks the
// moment after which the strip must go, even though the test has not moved the car away.
TEST(Strip, GoesWhenTheStopReleasesTheVehicle) {
    Content c;
    Engine& e = c.engine;
    open_level(e, 1, 4);
    Ref<GameObject> strip = e.find("Canvas/ZoneStrip/Strip");
    GameObject& zone = *e.find(level_path(1) + "/Zones/Stop0");
    e.find("SmallCar")->set_position(zone.position());
    ASSERT_TRUE(e.run_until([&] { return strip->active_self(); }, 2));
    ASSERT_TRUE(e.run_until([&] { return !zone.active_self(); }, 30)) << "the stop lets the car go";
    e.run_frames(5);
    EXPECT_FALSE(strip->active_self());
}

// Any text with letters in it carries both: a Chinese character and a Latin letter.
bool bilingual(const std::string& s) {
    // The cast matters: std::isalpha is undefined for a negative char, and the bytes of a Chinese
    // character are negative where char is signed.
    bool latin = std::any_of(s.begin(), s.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); });
    bool chinese = false;
    // Adding 2 to i, instead of taking 2 from the size, keeps a short string from wrapping below
    // zero. The character 开 is E5 BC 80 and is found by its first byte; continuation bytes lie in
    // 80 to BF and cannot be taken for a lead byte.
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 >= 0xE4 && b0 <= 0xE9) chinese = true;  // U+4E00..U+9FFF lead bytes
    }
    return latin && chinese;
}

// A byte from 0x80 up counts as a letter, which catches Chinese text. Digits and plain punctuation
// do not, so a text such as "00:21" needs no translation.
bool has_letters(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char ch) {
        auto u = static_cast<unsigned char>(ch);
        return std::isalpha(u) || u >= 0x80;
    });
}

TEST(Languages, EveryTextOfEveryScreenIsInChineseAndEnglish) {
    Content c;
    Engine& e = c.engine;
    // The city needs a level and a vehicle before it opens; both stay in the store while the loop
    // goes through the scenes.
    e.store().set("LevelNo", 1);
    e.store().set("CarNo", 7);
    int checked = 0;
    for (const char* scene :
         {"Main_Menu", "Loading", "LevelSelection_sir", "CarSelect", "SkySelect", "WeatherSelect", "Zorv City"}) {
        e.open_scene(scene);
        e.world().for_each_object([&](GameObject& o) {
            auto* t = o.find_component<Text>();
            if (!t || !has_letters(t->text())) return;
            // The objective's English stands under the Chinese being typed (the next test).
            if (o.name() == "English" && o.parent()->find_child("Text")) return;
            ++checked;
            EXPECT_TRUE(bilingual(t->text())) << scene << ": " << o.path() << " \"" << t->text() << "\"";
        });
    }
    // Guards against a walk that met hardly any text and so had nothing to fail on.
    EXPECT_GT(checked, 60);
}

TEST(Languages, ObjectiveIsTypedInChineseWithItsEnglishUnderIt) {
    const std::map<int, std::pair<std::string, std::string>> objectives = {
        {1, {"从目标位置接孩子到学校", "Pick up the children at the marked places and take them to school"}},
        {2, {"从目标位置接孩子到学校", "Pick up the children at the marked places and take them to school"}},
        {3, {"把孩子送到不同的学校", "Take the children to their different schools"}},
        {4,
         {"从公共汽车站接孩子，给油箱加油，然后把他们送到学校",
          "Pick up the children at the bus stop, refuel, then take them to school"}},
        {5,
         {"从公共汽车站接孩子，把他们送到学校，然后停车",
          "Pick up the children at the bus stop, take them to school, then park"}},
        {6,
         {"从公共汽车站接孩子，给油箱加油，然后把孩子送到游乐场",
          "Pick up the children at the bus stop, refuel, then take them to the playground"}},
        {7, {"把孩子从游乐场接出来，送到家里", "Pick up the children at the playground and take them home"}},
        {8,
         {"从目标位置接孩子，把他们送到学校，然后再加满油箱",
          "Pick up the children at the marked places, take them to school, then fill up the tank"}},
    };
    for (const auto& [level, texts] : objectives) {
        for (int vehicle : {7, 4}) {
            SCOPED_TRACE("level " + std::to_string(level) +
                         (vehicle == sr::game_tables().bus_number() ? " bus" : " car"));
            Content c;
            Engine& e = c.engine;
            open_level(e, level, vehicle);
            std::string box =
                vehicle == sr::game_tables().bus_number() ? "Canvas/BusMessage/Back/" : "Canvas/CarMessage/Back/";
            auto* typed = e.find(box + "Text")->find_component<Text>();
            // Typing takes a number of frames, so the test waits for the full line. The outcome is
            // ignored because the comparison below prints how far the typing came.
            e.run_until([&] { return typed->text() == texts.first; }, 5);
            EXPECT_EQ(typed->text(), texts.first);
            EXPECT_EQ(e.find(box + "English")->find_component<Text>()->text(), texts.second);
        }
    }
}

class RouteOrder : public ::testing::TestWithParam<StopCase> {};

// The vehicle is set on the last zone with no stop served and stays there for 8 s, longer than a
// brief touch.
TEST_P(RouteOrder, DrivingStraightToTheLastZoneDoesNotCompleteTheLevel) {
    const auto [level, vehicle] = GetParam();
    Content c;
    Engine& e = c.engine;
    open_level(e, level, vehicle);
    Ref<GameObject> zones = e.find(level_path(level) + "/Zones");
    Ref<GameObject> last = zones->child(zones->child_count() - 1);
    Ref<GameObject> car = e.find(vehicle == sr::game_tables().bus_number() ? "BigBus" : "SmallCar");
    car->set_position(last->position());
    e.run_frames(60 * 8);
    EXPECT_FALSE(e.find("Canvas/CompleteDialog")->active_self());
    // A body that is not kinematic shows that no zone has taken hold of the vehicle.
    EXPECT_FALSE(car->find_component<RigidBody>()->is_kinematic()) << "the zone is not open yet";
    // Starts at 1, because zone 0 comes first on the route and waits for no earlier one.
    for (int k = 1; k < zones->child_count(); ++k)
        EXPECT_FALSE(zones->child(k)->active_self()) << "zone " << k << " waits for its target";
}

// The level count comes from the tables, so an added level is covered without a change here.
// Unlike the boarding cases, level 3 is included.
std::vector<StopCase> every_level() {
    std::vector<StopCase> cases;
    for (int n = 1; n <= sr::game_tables().level_count(); ++n)
        for (int v : {7, 4}) cases.push_back({n, v});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RouteOrder, ::testing::ValuesIn(every_level()), [](const auto& p) {
    return "Level" + std::to_string(p.param.level) +
           (p.param.vehicle == sr::game_tables().bus_number() ? "Bus" : "Car");
});

// Level 2 runs Stop0, Stop1, Drop2 with the targets T0, T1, T2. Standing on Stop1 first must
// change nothing: T0 stays and T1 stays hidden. Once both stops are served in order, T0 and T1 are
// gone, and T2 and Drop2 are open.
TEST(RouteOrder, AServedStopsTargetNeverShowsAgain) {
    Content c;
    Engine& e = c.engine;
    open_level(e, 2, 4);
    Ref<GameObject> car = e.find("SmallCar");
    std::string zones = level_path(2) + "/Zones/", targets = level_path(2) + "/Targets/";
    // The second stop first: closed, so nothing moves on.
    car->set_position(e.find(zones + "Stop1")->position());
    e.run_frames(60 * 3);
    EXPECT_TRUE(e.find(targets + "T0")->active_self());
    EXPECT_FALSE(e.find(targets + "T1")->active_self());
    // Then in order: the first stop, released, and the second.
    car->set_position(e.find(zones + "Stop0")->position());
    // The car has to wait until the stop has switched itself off; moved on sooner, it would find
    // the second stop still closed.
    ASSERT_TRUE(e.run_until([&] { return !e.find(zones + "Stop0")->active_self(); }, 30));
    car->set_position(e.find(zones + "Stop1")->position());
    ASSERT_TRUE(e.run_until([&] { return !e.find(zones + "Stop1")->active_self(); }, 30));
    EXPECT_FALSE(e.find(targets + "T0")->active_self());
    EXPECT_FALSE(e.find(targets + "T1")->active_self());
    EXPECT_TRUE(e.find(targets + "T2")->active_self());
    EXPECT_TRUE(e.find(zones + "Drop2")->active_self());
}

TEST(City, KerbsAndMarkingsHoldNoColliderAndObstaclesStandNearTheRoutes) {
    Content c;
    Engine& e = c.engine;
    open_level(e, 1, 7);
    int kerbs = 0, obstacles = 0;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        bool solid = false;
        // A trigger lets vehicles through, so it does not make an object solid.
        for (const auto& comp : o.components())
            if (auto* col = dynamic_cast<Collider*>(comp.get()); col && !col->is_trigger()) solid = true;
        const std::string& n = o.name();
        // rfind(prefix, 0) == 0 asks whether the name starts with the prefix, so numbered names
        // match too; Lawn and LotLane must match as a whole.
        if (n.rfind("Kerb", 0) == 0 || n.rfind("Bay", 0) == 0 || n == "Lawn" || n.rfind("NS", 0) == 0 ||
            n.rfind("EW", 0) == 0 || n == "LotLane") {
            ++kerbs;
            EXPECT_FALSE(solid) << o.path() << " is drawn, not solid";
        }
        if (solid && (n.rfind("Lamp", 0) == 0 || n.rfind("Van", 0) == 0)) ++obstacles;
        for (const Ref<GameObject>& child : o.children()) visit(*child);
    };
    visit(*e.find("City"));
    // The lower bounds catch renamed kerbs or removed obstacles, which the walk alone would pass
    // over in silence.
    EXPECT_GT(kerbs, 16);
    EXPECT_GE(obstacles, 16) << "careless driving still costs";
}

TEST(MainMenu, EachButtonRunsOneHandlerAndOneQuitDialogServesBoth) {
    Content c;
    Engine& e = c.engine;
    e.open_scene("Main_Menu");
    e.run_frames(2);
    int buttons = 0;
    e.world().for_each_object([&](GameObject& o) {
        auto* b = o.find_component<Button>();
        if (!b) return;
        ++buttons;
        // With two handlers, one click would run both.
        EXPECT_EQ(b->on_click.size(), 1u) << o.path();
        for (const auto& h : b->on_click)
            EXPECT_FALSE(h.class_name == "MainMenuControler" && h.method == "OnPlay")
                << o.path() << " would skip the loading screen";
    });
    EXPECT_GE(buttons, 7);
    // The back key opens the same dialog as Exit.
    e.input().set_key("escape", true);
    e.run_frames(2);
    e.input().set_key("escape", false);
    EXPECT_TRUE(e.find("Canvas/ExitDialog")->active_self());
    // A quit dialog is known by its Yes child, whether it is open or not, so a second one kept
    // closed would count as well.
    int dialogs = 0;
    for (const Ref<GameObject>& child : e.find("Canvas")->children())
        if (child->find_child("Yes")) ++dialogs;
    EXPECT_EQ(dialogs, 1);
}

}  // namespace
}  // namespace sr::tests
