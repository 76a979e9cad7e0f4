/*
 * Drives a car through the whole engine and checks where it ends up, how fast it goes and which
 * way it faces. A scene rig builds the car, the controls, a camera and a minimap; tests set
 * inputs, run frames or single fixed steps, and then read the objects or the trace. Inputs stay
 * held until they are changed, so they are set before the frames that should feel them and carry
 * over into later ones.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/vehicle_drive.h"
#include "systems_rig.h"

namespace sr::tests {
namespace {

// A car on open ground heading yaw degrees, and the scene's on-screen controls.
struct CarScene : SystemsRig {
    explicit CarScene(float yaw = 0.0f) {
        // The base class has already built the engine by the time this body runs, so the scene can
        // be opened here.
        open([yaw](Engine& e) {
            Ref<GameObject> car = probed(e, "Car", 0, 0, yaw);
            car->add_component<RigidBody>();
            box(*car, 2, 4, false);
            car->add_component<VehicleDrive>();
            e.create_object("Controls")->add_component<OnScreenControls>();
            Ref<GameObject> cam = e.create_object("Camera");
            cam->add_component<ChaseCameraImpl>();
            e.create_object("Map")->add_component<MinimapImpl>();
        });
    }
    // Looked up by name at each call and dereferenced at once, so the scene must hold an object
    // called "Car".
    GameObject& car() { return *engine->find("Car"); }
    VehicleDrive& drive() { return *car().find_component<VehicleDrive>(); }
    Input& input() { return engine->input(); }
    // Counts 60 frames to a second. Rounding matters because a product such as 0.1f * 60 need not
    // be a whole number; it gives 6 frames, where cutting off could lose one.
    void seconds(float s) { engine->run_frames(static_cast<int>(std::lround(s * 60.0f))); }
};

TEST(VehicleDrive, HoldingUpDrivesForwardAlongTheHeading) {
    struct Case {
        float yaw;
        float ahead_x, ahead_z;  // unit heading in the ground plane
    };
    // The headings are (sin yaw, cos yaw): yaw 0 looks along +z and yaw 90 along +x.
    const Case cases[] = {{.yaw = 0, .ahead_x = 0, .ahead_z = 1},
                          {.yaw = 90, .ahead_x = 1, .ahead_z = 0},
                          {.yaw = -90, .ahead_x = -1, .ahead_z = 0},
                          {.yaw = 180, .ahead_x = 0, .ahead_z = -1},
                          {.yaw = 45, .ahead_x = 0.7071f, .ahead_z = 0.7071f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        CarScene rig(c.yaw);
        rig.input().set_key("up", true);
        rig.seconds(2);
        Vec3 p = rig.car().position();
        // Splits the position into the part along the heading and the part across it. With yaw 90
        // and a car at x 12, z 0, ahead is 12 * 1 + 0 * 0 = 12 and sideways is 12 * 0 - 0 * 1 = 0.
        float ahead = p.x * c.ahead_x + p.z * c.ahead_z;
        float sideways = p.x * c.ahead_z - p.z * c.ahead_x;
        EXPECT_GT(ahead, 8.0f);  // 6 m/s^2 for 2 s: about 12 m
        EXPECT_LT(ahead, 14.0f);
        EXPECT_NEAR(sideways, 0.0f, 0.01f);
        // Driving straight must not disturb the heading. For the 180 case the yaw has to read back
        // as 180, not as -180.
        EXPECT_NEAR(rig.car().rotation().yaw(), c.yaw, 0.01f);
        EXPECT_GT(rig.drive().speed(), 10.0f);
    }
}

TEST(VehicleDrive, SpeedIsCappedAndDownBrakesThenReverses) {
    CarScene rig;
    rig.input().set_button("accelerate", true);  // the on-screen pedal drives like the key
    rig.seconds(6);
    EXPECT_NEAR(rig.drive().speed(), rig.drive().max_speed, 1e-3f);
    rig.input().set_button("accelerate", false);
    rig.input().set_key("down", true);
    rig.seconds(0.5f);
    // Half a second at that rate takes off about 6, so a drop of more than 4 leaves room for the
    // steps in which braking sets in.
    EXPECT_LT(rig.drive().speed(), rig.drive().max_speed - 4.0f);  // braking at 12 m/s^2
    EXPECT_GT(rig.drive().speed(), 0.0f);
    // Down is still held: the car comes to a stop and then gathers speed backwards, which shows as
    // a negative speed.
    rig.seconds(4);
    EXPECT_NEAR(rig.drive().speed(), -rig.drive().reverse_speed, 1e-3f);
}

TEST(VehicleDrive, SteeringTurnsTheMovingCarOnly) {
    struct Case {
        const char* key;
        bool moving;
        int turn;  // sign of the heading change: right is clockwise, towards east
    };
    const Case cases[] = {{.key = "right", .moving = true, .turn = 1},
                          {.key = "left", .moving = true, .turn = -1},
                          {.key = "right", .moving = false, .turn = 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.moving ? " moving" : " standing"));
        CarScene rig;
        // The standing case sets the key to false, so the car gets steering without throttle.
        rig.input().set_key("up", c.moving);
        rig.input().set_key(c.key, true);
        rig.seconds(2);
        float yaw = rig.car().rotation().yaw();
        if (c.turn == 0) {
            // Compared exactly, as a standing car must not turn even slightly.
            EXPECT_EQ(yaw, 0.0f);
        } else {
            // Multiplying by the sign lets one check serve both sides: a yaw of -60 with turn -1
            // counts as 60.
            EXPECT_GT(yaw * static_cast<float>(c.turn), 45.0f);
            // Grip: it drove round a curve to the side it steered, not straight on.
            EXPECT_GT(rig.car().position().x * static_cast<float>(c.turn), 1.0f);
        }
    }
}

TEST(VehicleDrive, AHeldCarStaysPut) {
    CarScene rig;
    rig.input().set_key("up", true);
    rig.seconds(1);
    rig.car().get_component<RigidBody>()->set_kinematic(true);
    // Gives the change six frames to take effect before the resting place is noted.
    rig.seconds(0.1f);
    Vec3 held_at = rig.car().position();
    rig.input().set_key("right", true);
    rig.seconds(2);
    EXPECT_EQ(rig.car().position(), held_at);
    // Zero although "up" has been held all along: no speed may build up behind a held car.
    EXPECT_EQ(rig.drive().speed(), 0.0f);
    // Freed, it starts again from rest.
    rig.car().get_component<RigidBody>()->set_kinematic(false);
    // Neither key was released, so the car drives off and curves right by itself. The check below
    // therefore asks for just 1 m of progress along z.
    rig.seconds(1);
    EXPECT_GT(rig.car().position().z, held_at.z + 1.0f);
}

TEST(OnScreenControls, TheSchemeDecidesWhichInputSteers) {
    struct Case {
        int scheme;
        const char* input;
        bool turns;
    };
    const Case cases[] = {
        {.scheme = 0, .input = "key", .turns = true},    {.scheme = 0, .input = "button", .turns = true},
        {.scheme = 0, .input = "tilt", .turns = false},  {.scheme = 0, .input = "wheel", .turns = false},
        {.scheme = 1, .input = "tilt", .turns = true},   {.scheme = 1, .input = "key", .turns = false},
        {.scheme = 1, .input = "wheel", .turns = false}, {.scheme = 2, .input = "wheel", .turns = true},
        {.scheme = 2, .input = "tilt", .turns = false},  {.scheme = 2, .input = "key", .turns = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scheme) + " " + c.input);
        CarScene rig;
        rig.engine->find("Controls")->find_component<OnScreenControls>()->set_scheme(c.scheme);
        Input& in = rig.input();
        // A standing car does not turn, so the throttle key is held in all cases. Where tilt or
        // wheel steers, it also shows that this key still drives while the arrow keys no longer
        // steer.
        in.set_key("up", true);
        std::string input = c.input;
        if (input == "key") in.set_key("right", true);
        if (input == "button") in.set_button("right", true);
        if (input == "tilt") in.set_tilt(1.0f);
        if (input == "wheel") in.set_wheel(1.0f);
        rig.seconds(1.5f);
        float yaw = rig.car().rotation().yaw();
        if (c.turns) {
            EXPECT_GT(yaw, 20.0f);
        } else {
            // Exactly zero: an input outside the scheme must have no influence at all.
            EXPECT_EQ(yaw, 0.0f);
        }
    }
}

TEST(OnScreenControls, OnlySchemesZeroToTwoAreTaken) {
    CarScene rig;
    auto& controls = *rig.engine->find("Controls")->find_component<OnScreenControls>();
    controls.set_scheme(2);
    for (int bad : {5, 3, -1}) controls.set_scheme(bad);
    EXPECT_EQ(controls.scheme(), 2);
    // The trace is read from its start, so the single step shows that the refused values left no
    // event either.
    EXPECT_EQ(trace_query::steps(rig.engine->trace(), 0, {"controls"}), std::vector<std::string>{"controls 2"});
}

// A vehicle grips by itself and is fast: its body goes undamped and as a bullet, whichever of
// its components came first and again when the body is made anew; a loose body is damped.
TEST(VehicleSystem, VehicleBodiesGoUndampedAsBulletsLooseBodiesDamped) {
    struct Case {
        const char* name;
        bool drive_first;  // the VehicleDrive added before the RigidBody
        bool vehicle;
    };
    const Case cases[] = {{"DriveFirst", true, true}, {"BodyFirst", false, true}, {"Crate", false, false}};
    SystemsRig rig;
    rig.open([&](Engine& e) {
        float x = 0.0f;
        for (const Case& c : cases) {
            // Places the objects at x 20, 40 and 60, far enough apart for boxes 2 wide never to
            // touch.
            Ref<GameObject> o = probed(e, c.name, x += 20.0f, 0);
            if (c.vehicle && c.drive_first) o->add_component<VehicleDrive>();
            o->add_component<RigidBody>();
            box(*o, 2, 4, false);
            if (c.vehicle && !c.drive_first) o->add_component<VehicleDrive>();
        }
    });
    rig.engine->run_frames(2);  // a fixed step runs
    // The first pass checks the bodies as first made, the second those made after the objects were
    // switched off and on again.
    for (int made = 0; made < 2; ++made) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (made ? " made anew" : ""));
            // Fetched anew in both passes, because a body is destroyed when its object is switched
            // off.
            b2Body* body = rig.engine->physics().body_of(*rig.engine->find(c.name));
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->GetLinearDamping(), c.vehicle ? 0.0f : 2.0f);
            EXPECT_EQ(body->GetAngularDamping(), c.vehicle ? 0.0f : 2.0f);
            EXPECT_EQ(body->IsBullet(), c.vehicle);
        }
        for (const Case& c : cases) rig.engine->find(c.name)->set_active(false);
        rig.engine->run_frames(2);
        // Proves that switching off removed the body; otherwise the second pass might be looking
        // at the old one.
        EXPECT_EQ(rig.engine->physics().body_of(*rig.engine->find("Crate")), nullptr);
        for (const Case& c : cases) rig.engine->find(c.name)->set_active(true);
        rig.engine->run_frames(2);
    }
}

// The vehicles drive between the physics' sync and its step: the throttle moves the car in
// the very step it is first held.
TEST(VehicleSystem, TheCarMovesInTheStepItsThrottleIsFirstHeld) {
    CarScene rig;
    // One step without input first, to show that the car does not move unless driven.
    rig.engine->simulate_fixed_step();
    EXPECT_EQ(rig.car().position().z, 0.0f);
    rig.input().set_key("up", true);
    rig.engine->simulate_fixed_step();
    EXPECT_GT(rig.car().position().z, 0.0f);
}

TEST(ChaseCamera, FollowsItsTargetSmoothly) {
    // Heading 90 makes the car drive along +x, so the camera's lag can be read from x alone.
    CarScene rig(90);
    auto& cam = *rig.engine->find("Camera")->find_component<ChaseCameraImpl>();
    cam.set_target(rig.car().ref());
    EXPECT_TRUE(trace_query::has(trace_query::last(rig.engine->trace(), "camera_target"),
                                 {{"path", "Camera"}, {"target", "Car"}}));
    EXPECT_TRUE(cam.following());
    // No frame has run since the target was set, so the camera takes over the car's heading at
    // once instead of easing towards it.
    EXPECT_NEAR(cam.follow_yaw(), 90.0f, 1e-3f);
    rig.input().set_key("up", true);
    rig.seconds(2);
    float car_x = rig.car().position().x;
    // Together the two bounds keep the camera behind the car by more than 0 and less than 6 m;
    // with the car at x 12 it must lie between 6 and 12.
    EXPECT_GT(cam.follow_position().x, car_x - 6.0f);  // close behind
    EXPECT_LT(cam.follow_position().x, car_x);         // but easing, not stuck to it
    auto& map = *rig.engine->find("Map")->find_component<MinimapImpl>();
    map.set_target(rig.car().ref());
    EXPECT_EQ(map.target(), rig.car().ref());
    EXPECT_TRUE(trace_query::has(trace_query::last(rig.engine->trace(), "minimap_target"),
                                 {{"path", "Map"}, {"target", "Car"}}));
}

}  // namespace
}  // namespace sr::tests
