// The horn button, rotateOther and childWalk.
#include "engine/physics/colliders.h"
#include "platform/physics.h"
#include "scene_setup/child_walk.h"
#include "scene_setup/horn_button.h"
#include "scene_setup/rotate_other.h"
#include "scene_setup/sound_manager.h"
#include "tests/menus/engine_fixture.h"

namespace sr::tests {
namespace {

TEST_F(EngineFixture, HornSoundsOnTheChosenVehiclesHornAndPlaysOverlap) {
    engine.register_scene("Zorv City", [this](Engine&) {
        Ref<GameObject> camera = main_camera_object();
        for (const char* side : {"Bus", "Car"}) {
            // Each vehicle has its own horn object, so the path in the trace tells which one
            // sounded.
            Ref<GameObject> horn = make(std::string(side) + "Horn");
            horn->add_component<AudioSourceImpl>();
            auto& sounds = add<SoundManager>(make(std::string(side) + "Sound"));
            sounds.Horn = horn;
            sounds.hornsound = sound("horn");
            sounds.ZorvCam = camera;
        }
        // Made after the loop because it looks up the two sound objects by name.
        auto& button = add<HornButton>(make("HornButton"));
        button.BusSound = engine.find("BusSound");
        button.CarSound = engine.find("CarSound");
    });
    engine.open_scene("Zorv City");
    engine.run_frame();

    struct Case {
        int car_no;
        const char* horn;
        const char* silent;
    };
    // Vehicle 7 sounds the bus's horn, while 4 and 0 both sound the car's.
    for (Case c : {Case{.car_no = 7, .horn = "BusHorn", .silent = "CarHorn"},
                   Case{.car_no = 4, .horn = "CarHorn", .silent = "BusHorn"},
                   Case{.car_no = 0, .horn = "CarHorn", .silent = "BusHorn"}}) {
        SCOPED_TRACE(c.car_no);
        // Without this the counts would carry over: the third case would find four plays on the
        // car's horn, two of them from the second case.
        engine.trace().clear_recording();
        engine.store().set("CarNo", c.car_no);
        engine.call_method(engine.find("HornButton"), "HornButton", "onClick");
        // The second click comes with no frame in between. Two entries must then be held at once,
        // which shows that the second play does not cut off the first.
        engine.call_method(engine.find("HornButton"), "HornButton", "onClick");
        EXPECT_EQ(count("one_shot", {{"path", c.horn}, {"clip", "horn"}}), 2);
        EXPECT_EQ(count("one_shot", {{"path", c.silent}}), 0);
        EXPECT_EQ(engine.find(c.horn)->find_component<AudioSourceImpl>()->one_shots.size(), 2u);
        // The car's horn is used by two cases in a row; leftover plays would make its list four
        // long in the last one.
        engine.run_frames(60);  // let the plays end before the next case
    }
}

// The zone turns to a fixed heading when the bus's cube enters it, however often.
TEST_F(EngineFixture, RotateOtherTurnsOnlyForTheBusCube) {
    // The zone's own tag selects the heading and the entering tag decides whether it turns at all.
    // Each zone starts at 45, so a yaw of 45 means it was left alone.
    struct Case {
        const char* own_tag;
        const char* entering_tag;
        float yaw;
    };
    int n = 0;
    for (Case c : {Case{.own_tag = "Player", .entering_tag = "Bus_Cube", .yaw = 90.0f},
                   Case{.own_tag = "Player1", .entering_tag = "Bus_Cube", .yaw = 0.0f},
                   Case{.own_tag = "Player", .entering_tag = "Untagged", .yaw = 45.0f},
                   Case{.own_tag = "Untagged", .entering_tag = "Bus_Cube", .yaw = 45.0f}}) {
        SCOPED_TRACE(std::string(c.own_tag) + " entered by " + c.entering_tag);
        // The running number gives each case a scene name of its own, from "Zorv City 1" to "Zorv
        // City 4".
        std::string scene = "Zorv City " + std::to_string(++n);
        // Captures the loop's case by reference. That holds because the scene is opened within the
        // same pass, while the case still exists.
        engine.register_scene(scene, [&](Engine&) {
            Ref<GameObject> zone = make("Zone");
            zone->set_tag(c.own_tag);
            zone->set_local_rotation(Quat::from_yaw(45.0f));
            auto& box = zone->add_component<BoxCollider>();
            box.width = 4;
            box.depth = 4;
            box.set_trigger(true);
            add<rotateOther>(zone);
            Ref<GameObject> cube = make("Cube");
            cube->set_tag(c.entering_tag);
            // Starts far outside the zone's box, so the later move to the origin is a real entry.
            cube->set_local_position({30, 0, 0});
            cube->add_component<RigidBody>();
            cube->add_component<BoxCollider>();
        });
        engine.open_scene(scene);
        engine.run_frames(3);
        // The second entry separates a fixed heading from a relative turn: adding 45 each time
        // would give 90 at first but 135 after it.
        for (int entry = 0; entry < 2; ++entry) {
            engine.find("Cube")->set_position({0, 0, 0});
            engine.run_frames(3);
            // The whole turn, not just its heading: the zone stays level.
            const Quat turned = engine.find("Zone")->local_rotation();
            const Quat wanted = Quat::from_yaw(c.yaw);
            // Compares the four components directly, so the sign must match too, although a
            // quaternion and its negative describe the same rotation.
            EXPECT_NEAR(turned.x, wanted.x, 1e-5f);
            EXPECT_NEAR(turned.y, wanted.y, 1e-5f);
            EXPECT_NEAR(turned.z, wanted.z, 1e-5f);
            EXPECT_NEAR(turned.w, wanted.w, 1e-5f);
            // Takes the cube out again and lets frames pass, so that the next move counts as a new
            // entry.
            engine.find("Cube")->set_position({30, 0, 0});
            engine.run_frames(3);
        }
    }
}

TEST_F(EngineFixture, ChildWalkStartsWalkingAtSevenTenthsSpeedOnce) {
    engine.register_scene("Zorv City", [this](Engine&) {
        Ref<GameObject> child = make("Child");
        // The parameter starts false, so finding it true later shows that the component set it.
        child->add_component<AnimatorImpl>().add_parameter("ToWalk", false);
        add<childWalk>(child);
    });
    engine.open_scene("Zorv City");
    // Runs many frames so that setting the parameter again on each one would show as more than the
    // single record expected below.
    engine.run_frames(120);

    auto* animator = engine.find("Child")->find_component<Animator>();
    EXPECT_TRUE(animator->get_bool("ToWalk"));
    EXPECT_FLOAT_EQ(animator->speed(), 0.7f);
    EXPECT_EQ(count("param", {{"path", "Child"}, {"name", "ToWalk"}}), 1);
}

}  // namespace
}  // namespace sr::tests
