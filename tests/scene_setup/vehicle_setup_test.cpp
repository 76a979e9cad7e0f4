// The chosen vehicle applied as the gameplay scene opens: bus or car, the car's body, the
// chase camera's and the minimap's targets, and the two older swaps.
#include <cmath>

#include "engine/vehicle/chase_camera_impl.h"
#include "engine/vehicle/minimap_impl.h"
#include "scene_setup/car_camera_manager.h"
#include "scene_setup/car_change.h"
#include "scene_setup/car_change2.h"
#include "scene_setup/car_change3.h"
#include "scene_setup/change_map.h"
#include "tests/menus/engine_fixture.h"

namespace sr::tests {
namespace {

// Checks how the stored CarNo picks a vehicle as a scene opens, on scenes assembled in code. The
// parameterized test puts CarChange3, CarCameraManager and ChangeMap into one scene around the
// same bus and car, so it also shows that the three agree on the vehicle. The two later tests take
// CarChange2 and CarChange alone and loop over several numbers within one fixture, which is why
// they use a new scene name and clear the recording on each pass. Results are judged by the final
// state and by recorded events, since an event also shows a switch that changed nothing.
const char* const bodies[] = {"Taxi1", "Taxi2", "Taxi3", "Car1", "Car2", "Car3"};

// One CarNo and what should follow from it. The followed object is the expected target of both the
// chase camera and the minimap.
struct VehicleCase {
    int car_no;
    bool bus_on;
    // The empty string equals none of the body names, so such a case expects all six bodies to be
    // off.
    const char* body;  // the one body on, "" none
    const char* followed;
    // Expected once for 0, 8 and -2, the numbers in the table that stand for no vehicle.
    int unknown_number_logs;  // "车型编号不存在"
    // Expected once whenever the small car is the vehicle, even under an unknown number, and not
    // at all for the bus.
    int small_map_logs;       // "小车地图"
};

std::ostream& operator<<(std::ostream& out, const VehicleCase& c) { return out << "CarNo " << c.car_no; }

class ChosenVehicle : public EngineFixture, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(ChosenVehicle, SwitchesTheVehicleAndPointsCameraAndMapAtIt) {
    const VehicleCase& c = GetParam();
    engine.register_scene("Zorv City", [this](Engine&) {
        Ref<GameObject> bus = make("BigBus");
        Ref<GameObject> car = make("SmallCar");
        auto& change = add<CarChange3>(make("Setup"));
        change.BigBus = bus;
        change.SmallCar = car;
        // The order of these fields must match bodies, since the loop below pairs them by index; a
        // swap here would make the test expect the wrong body.
        Ref<GameObject>* fields[] = {&change.Taxi1, &change.Taxi2, &change.Taxi3,
                                     &change.Car1,  &change.Car2,  &change.Car3};
        // The bodies are children of the car, hence the "SmallCar/" paths in the checks, and start
        // inactive, so an active one must have been switched on.
        for (int i = 0; i < 6; ++i) *fields[i] = make(bodies[i], car, false);

        Ref<GameObject> camera = main_camera_object();
        // Added as the concrete class here but read back through the ChaseCamera interface in the
        // checks; the minimap is handled the same way.
        camera->add_component<ChaseCameraImpl>();
        auto& follow = add<CarCameraManager>(camera);
        follow.bigCar = bus;
        follow.smallCar = car;
        Ref<GameObject> map = make("Map");
        map->add_component<MinimapImpl>();
        auto& change_map = add<ChangeMap>(map);
        change_map.bigCar = bus;
        change_map.smallCar = car;
    });
    // For 0 the test writes nothing, so that case covers a CarNo it never stored; the expected
    // result is that of an unknown number.
    if (c.car_no != 0) engine.store().set("CarNo", c.car_no);

    engine.open_scene("Zorv City");
    // One frame runs before the checks, so they see what the behaviours do in the first frame as
    // well as during the opening.
    engine.run_frame();

    EXPECT_EQ(active("BigBus"), c.bus_on);
    // Exactly one of the two vehicles is on, whatever the number.
    EXPECT_EQ(active("SmallCar"), !c.bus_on);
    for (const char* body : bodies)
        EXPECT_EQ(active(std::string("SmallCar/") + body), std::string(body) == c.body) << body;
    // Only the chosen body is switched; the others keep their authored state.
    int switched = 0;
    // Adds up the active events on the six body paths. This tells a body that was left alone from
    // one that was switched off again, which the final state alone cannot show.
    for (const char* body : bodies) switched += count("active", {{"path", std::string("SmallCar/") + body}});
    // The dereference reads the first character, which is the terminating zero for "", so no
    // switch is expected when no body is chosen.
    EXPECT_EQ(switched, *c.body ? 1 : 0);
    // Camera and minimap are compared with the object found by path, so each must point at that
    // very object in the open scene.
    EXPECT_EQ(engine.find("Main Camera")->get_component<ChaseCamera>()->target(), engine.find(c.followed));
    EXPECT_EQ(engine.find("Map")->get_component<Minimap>()->target(), engine.find(c.followed));
    EXPECT_EQ(count("log", {{"text", "车型编号不存在"}}), c.unknown_number_logs);
    EXPECT_EQ(count("log", {{"text", "小车地图"}}), c.small_map_logs);
}

// The table shows the mapping: 1 to 3 are Taxi1 to Taxi3, 4 to 6 are Car1 to Car3, and 7 is the
// bus. The numbers just outside, 0 and 8, and the negative -2 show the small car without a body,
// and it is still followed by camera and map.
INSTANTIATE_TEST_SUITE_P(Numbers, ChosenVehicle,
                         ::testing::Values(VehicleCase{.car_no = 7,
                                                       .bus_on = true,
                                                       .body = "",
                                                       .followed = "BigBus",
                                                       .unknown_number_logs = 0,
                                                       .small_map_logs = 0},
                                           VehicleCase{.car_no = 4,
                                                       .bus_on = false,
                                                       .body = "Car1",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 0,
                                                       .small_map_logs = 1},
                                           VehicleCase{.car_no = 0,
                                                       .bus_on = false,
                                                       .body = "",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 1,
                                                       .small_map_logs = 1},
                                           VehicleCase{.car_no = 8,
                                                       .bus_on = false,
                                                       .body = "",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 1,
                                                       .small_map_logs = 1},
                                           VehicleCase{.car_no = -2,
                                                       .bus_on = false,
                                                       .body = "",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 1,
                                                       .small_map_logs = 1},
                                           VehicleCase{.car_no = 1,
                                                       .bus_on = false,
                                                       .body = "Taxi1",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 0,
                                                       .small_map_logs = 1},
                                           VehicleCase{.car_no = 2,
                                                       .bus_on = false,
                                                       .body = "Taxi2",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 0,
                                                       .small_map_logs = 1},
                                           VehicleCase{.car_no = 3,
                                                       .bus_on = false,
                                                       .body = "Taxi3",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 0,
                                                       .small_map_logs = 1},
                                           VehicleCase{.car_no = 5,
                                                       .bus_on = false,
                                                       .body = "Car2",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 0,
                                                       .small_map_logs = 1},
                                           VehicleCase{.car_no = 6,
                                                       .bus_on = false,
                                                       .body = "Car3",
                                                       .followed = "SmallCar",
                                                       .unknown_number_logs = 0,
                                                       .small_map_logs = 1}));

// CarChange2 knows only 1 (the bus's parts) and 2 (the small car's); the parts it does not
// name keep their authored state.
TEST_F(EngineFixture, CarChange2SwapsPartsForOneAndTwoOnly) {
    // Names, authored states, expected states and the fields array below all share this order, and
    // an index means the same part in each of them.
    const char* parts[] = {"Bus",      "Bus_Wheel", "Bus_Driver",      "Bus_Light",
                           "Bus_Door", "SmallCar1", "SmallCar1_Wheel", "SmallCar1_Light"};
    // The mix of on and off is what makes untouched parts visible: Bus_Door and SmallCar1_Wheel
    // start on, SmallCar1_Light starts off.
    const std::vector<bool> authored{false, false, false, false, true, true, true, false};
    struct Case {
        int car_no;
        std::vector<bool> expected;
        int switches;  // parts switched, whether or not that changes them
    };
    // For 1, the first four bus parts go on and SmallCar1 goes off, which makes 5 switches;
    // Bus_Door and the small car's wheel and light are not touched. For 2, all eight parts are
    // switched although only Bus_Door and SmallCar1_Light end up different from their authored
    // state. The other numbers switch nothing.
    for (const Case& c :
         {Case{.car_no = 1, .expected = {true, true, true, true, true, false, true, false}, .switches = 5},
          Case{.car_no = 2, .expected = {false, false, false, false, false, true, true, true}, .switches = 8},
          Case{.car_no = 3, .expected = authored, .switches = 0},
          Case{.car_no = 7, .expected = authored, .switches = 0},
          Case{.car_no = 0, .expected = authored, .switches = 0}}) {
        SCOPED_TRACE(c.car_no);
        // The engine is shared by all passes, so each pass registers a scene name of its own.
        // Capturing by reference is fine here because the scene is opened within the same pass,
        // while c is still alive.
        engine.register_scene("Zorv City " + std::to_string(c.car_no), [&](Engine&) {
            auto& change = add<CarChange2>(make("Setup"));
            Ref<GameObject>* fields[] = {
                &change.Bus,      &change.Bus_Wheel, &change.Bus_Driver,      &change.Bus_Light,
                &change.Bus_Door, &change.SmallCar1, &change.SmallCar1_Wheel, &change.SmallCar1_Light};
            for (int i = 0; i < 8; ++i) *fields[i] = make(parts[i], {}, authored[static_cast<std::size_t>(i)]);
        });
        engine.store().set("CarNo", c.car_no);
        engine.open_scene("Zorv City " + std::to_string(c.car_no));
        std::vector<bool> seen;
        for (const char* part : parts) seen.push_back(active(part));
        EXPECT_EQ(seen, c.expected);
        // Counts the active events of all objects, not just the parts, so making an object
        // inactive in the builder must not record one either.
        EXPECT_EQ(count("active"), c.switches);
        // Without this the counts would add up over the passes: the second would see 5 + 8 = 13
        // instead of 8.
        engine.trace().clear_recording();
    }
}

// CarChange swaps the mesh and turns the object for 2 alone; 1, 0 and 7 must leave both as they
// were built.
TEST_F(EngineFixture, CarChangeShowsTheSmallCarTurnedOverForTwoOnly) {
    for (int car_no : {2, 1, 0, 7}) {
        SCOPED_TRACE(car_no);
        engine.register_scene("Zorv City " + std::to_string(car_no), [this](Engine&) {
            Ref<GameObject> body = make("Body");
            // The starting mesh has its own name, so a kept mesh can be told from a swapped one.
            body->add_component<MeshFilterImpl>().init(mesh("bus_body"));
            add<CarChange>(body).SmallCar1 = mesh("SmallCar1");
        });
        engine.store().set("CarNo", car_no);
        // Cleared before each opening. The first pass, for 2, turns the body, and its events must
        // not count against the later passes that expect no rotation.
        engine.trace().clear_recording();
        engine.open_scene("Zorv City " + std::to_string(car_no));

        Ref<GameObject> body = engine.find("Body");
        if (car_no == 2) {
            EXPECT_EQ(body->get_component<MeshFilter>()->mesh(), mesh("SmallCar1"));
            Quat q = body->rotation();
            // About 0.7071. The expected quaternion (-half, 0, -half, 0) has length 1, as 0.5 +
            // 0.5 = 1, and with w at 0 it is a half turn about the diagonal between x and z. Its
            // negation would be the same rotation, but the signs are checked as well.
            const float half = std::sqrt(0.5f);
            EXPECT_NEAR(q.x, -half, 1e-6f);
            EXPECT_NEAR(q.y, 0.0f, 1e-6f);
            EXPECT_NEAR(q.z, -half, 1e-6f);
            EXPECT_NEAR(q.w, 0.0f, 1e-6f);
        } else {
            EXPECT_EQ(body->get_component<MeshFilter>()->mesh(), mesh("bus_body"));
            EXPECT_EQ(body->rotation(), Quat{});
            // The rotation must not be written at all; setting it to the value it already has
            // would pass the line above but not this one.
            EXPECT_EQ(count("rotation"), 0);
        }
    }
}

}  // namespace
}  // namespace sr::tests
