/*
 * Checks how game objects and the handles to them behave: destruction, slot reuse, lookup,
 * transforms, cameras and scene loads. Each engine test builds a Rig first, because the free
 * functions such as create_object and destroy work on the engine it sets up. A test then acts
 * through handles and reads the outcome from the handles, from the recorded trace or from the text
 * of the EngineError thrown. The quaternion and degree tests need no engine and compare plain
 * numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/components.h"
#include "engine/errors.h"
#include "platform/math.h"
#include "probe.h"

namespace sr::tests {
namespace {

// Turns a throw into text, so a test can compare the whole message. A call that does not throw
// gives "no error", which then shows up in the failed comparison. Exceptions other than
// EngineError pass through and fail the test.
std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "no error";
}

TEST(Objects, DestroyTakesEffectAtTheEndOfTheFrameWithItsChildren) {
    Rig rig;
    Ref<GameObject> door = create_object("Door");
    Ref<GameObject> hinge = rig.engine->create_object("Hinge", door);
    Ref<Probe> probe = ref_to(hinge->add_component<Probe>());
    destroy(door);
    EXPECT_TRUE(door);  // still there for the rest of the frame
    // The event is written at the call, not when the object goes, and the child that goes along
    // adds none of its own: the count is 1 for Door and Hinge together.
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "destroyed"), 1);
    rig.engine->run_frame();
    EXPECT_FALSE(door);
    EXPECT_TRUE(hinge == nullptr);
    EXPECT_TRUE(probe == nullptr);
    EXPECT_FALSE(rig.engine->find("Door"));
    EXPECT_TRUE(rig.engine->roots().empty());
    // The handle throws on access, before Tick can run. The message still has the full path
    // 'Door/Hinge', although both objects are gone by now.
    EXPECT_EQ(error_of([&] { probe->Tick(); }),
              "null handle: sr::tests::Probe of 'Door/Hinge' used after it was destroyed");
    EXPECT_EQ(error_of([&] { door->set_active(true); }),
              "null handle: sr::GameObject of 'Door' used after it was destroyed");
}

TEST(Objects, AHandleToADestroyedObjectStaysNullWhenItsSlotIsReused) {
    Rig rig;
    Ref<GameObject> old = create_object("Old");
    Ref<Probe> old_probe = ref_to(old->add_component<Probe>());
    const std::uint32_t slot = old.id().slot;
    destroy(old);
    rig.engine->run_frame();
    // Freed slots are reused oldest first: make objects until the old one's slot is taken.
    Ref<GameObject> fresh;
    // The limit keeps the loop from running forever if the slot never comes back. Each new object
    // gets a Probe too, so that the probe's place on the object is taken again as well.
    for (int i = 0; i < 1000 && !(fresh && fresh.id().slot == slot); ++i) {
        fresh = create_object("New");
        fresh->add_component<Probe>();
    }
    // Without the same slot the checks below would pass for the wrong reason, so the test stops
    // here if the loop ran out.
    ASSERT_EQ(fresh.id().slot, slot);
    EXPECT_FALSE(old);
    EXPECT_TRUE(old == nullptr);
    EXPECT_FALSE(old == fresh);
    // The new object has a probe at the same place on it; the old handle still finds nothing.
    EXPECT_TRUE(ref_to(*fresh->find_component<Probe>()));
    EXPECT_FALSE(old_probe);
    EXPECT_NE(error_of([&] { old_probe->Tick(); }).find("used after it was destroyed"), std::string::npos);
}

TEST(Objects, AHandleFromAnEarlierEngineResolvesToNull) {
    Ref<GameObject> old;
    {
        // The inner block ends the first engine before the second is built, while the handle
        // outlives it. The new object must not be reachable through the old handle, even if both
        // name the same slot.
        Rig first;
        old = create_object("Bus");
    }
    Rig second;
    Ref<GameObject> fresh = create_object("Bus");  // very likely the same slot
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(old == fresh);
    EXPECT_THROW(old->name(), EngineError);
}

TEST(Objects, ChildrenByIndexAndNameAndPaths) {
    Rig rig;
    Ref<GameObject> canvas = create_object("Canvas");
    Ref<GameObject> pause = rig.engine->create_object("Pause", canvas);
    rig.engine->create_object("Resume", pause);
    EXPECT_EQ(canvas->child(0), pause);
    EXPECT_EQ(rig.engine->find("Canvas/Pause/Resume")->path(), "Canvas/Pause/Resume");
    EXPECT_FALSE(rig.engine->find("Canvas/Nope"));
    EXPECT_FALSE(canvas->find_child("Resume"));  // only direct children
    EXPECT_EQ(error_of([&] { canvas->child(3); }), "child 3 of 'Canvas': it has 1 children");
    // A negative index gets the same error as one past the end, and the number appears in the
    // message as it was passed.
    EXPECT_EQ(error_of([&] { canvas->child(-1); }), "child -1 of 'Canvas': it has 1 children");
}

TEST(Objects, WorldTransformsComposeTheParentChainAndLogicMovesAreTraced) {
    Rig rig;
    Ref<GameObject> bus = create_object("Bus");
    Ref<GameObject> door = rig.engine->create_object("Door", bus);
    bus->set_local_position({10, 0, 5});
    bus->set_local_rotation(Quat::from_yaw(90));
    door->set_local_position({0, 0, 2});  // two metres ahead of the bus
    // A yaw of 90 turns +z to +x, so the local offset {0, 0, 2} becomes {2, 0, 0} in the world.
    // Added to the bus at {10, 0, 5} this gives {12, 0, 5}.
    Vec3 p = door->position();
    EXPECT_NEAR(p.x, 12, 1e-5);
    EXPECT_NEAR(p.z, 5, 1e-5);
    EXPECT_NEAR(door->rotation().yaw(), 90, 1e-4);
    // Setting a world position has to work back through the parent: {10, 0, 8} less the bus
    // position is {0, 0, 3}, and undoing the yaw of 90 turns that to {-3, 0, 0}.
    door->set_position({10, 0, 8});
    EXPECT_NEAR(door->local_position().x, -3, 1e-5);
    EXPECT_NEAR(door->local_position().z, 0, 1e-5);
    // Two local moves and one world move make three events, so set_position is traced once and not
    // a second time for the local position it works out.
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "position"), 3);
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "rotation"), 1);
    // Physics moves objects without a trace.
    rig.engine->world().set_pose_from_physics(*bus, {0, 0, 0}, Quat{});
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "position"), 3);
}

TEST(Objects, QuaternionHelpers) {
    struct Case {
        float yaw;
        Vec3 forward;  // where +z turns to
    };
    for (const Case& c : {Case{0, {0, 0, 1}}, Case{90, {1, 0, 0}}, Case{180, {0, 0, -1}}, Case{-90, {-1, 0, 0}}}) {
        Quat q = Quat::from_yaw(c.yaw);
        Vec3 f = q.rotate({0, 0, 1});
        EXPECT_NEAR(f.x, c.forward.x, 1e-6) << c.yaw;
        EXPECT_NEAR(f.z, c.forward.z, 1e-6) << c.yaw;
        EXPECT_NEAR(q.yaw(), c.yaw, 1e-4) << c.yaw;
        // A rotation followed by its inverse is the identity, whose w is 1.
        Quat back = q * q.inverse();
        EXPECT_NEAR(back.w, 1, 1e-6);
    }
    EXPECT_NEAR(Quat::from_euler(30, 45, 0).yaw(), 45, 1e-4);  // pitch does not change the heading
    // The length is the square root of 8, so each 2 becomes 2 / 2.828 = 0.7071, the square root of
    // one half.
    Quat n = Quat{0, 2, 0, 2}.normalized();
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6);
}

TEST(Objects, DegreeConversions) {
    struct Case {
        float degrees;
        double radians;
    };
    for (const Case& c : {Case{0, 0}, Case{90, pi_double / 2}, Case{180, pi_double}, Case{-45, -pi_double / 4},
                          Case{720, 4 * pi_double}}) {
        SCOPED_TRACE(c.degrees);
        // The float and double versions are checked apart, and the stepwise ones must agree with
        // them on these angles. The comparison allows a few units in the last place, since the
        // steps round differently.
        EXPECT_FLOAT_EQ(deg_to_rad(c.degrees), static_cast<float>(c.radians));
        EXPECT_FLOAT_EQ(deg_to_rad_stepwise(c.degrees), static_cast<float>(c.radians));
        EXPECT_FLOAT_EQ(rad_to_deg(static_cast<float>(c.radians)), c.degrees);
        EXPECT_DOUBLE_EQ(deg_to_rad(static_cast<double>(c.degrees)), c.radians);
        EXPECT_DOUBLE_EQ(rad_to_deg(c.radians), c.degrees);
        EXPECT_DOUBLE_EQ(rad_to_deg_stepwise(c.radians), c.degrees);
    }
    // This one is exact: the float constant must be the double one rounded once.
    EXPECT_EQ(pi, static_cast<float>(pi_double));
}

TEST(Objects, SetActiveIsTracedAndFindFirstActiveSkipsHiddenObjects) {
    Rig rig;
    Ref<GameObject> hidden = create_object("Hidden");
    hidden->add_component<Probe>();
    hidden->set_active(false);
    Ref<GameObject> shown = create_object("Shown");
    shown->add_component<Probe>();
    // Hidden was made first and would win if it were active. Once it is switched on again below,
    // it is found ahead of Shown.
    EXPECT_EQ(find_first_active<Probe>().id(), shown.id());
    // The whole event is compared, not just its path and value. Frame and times are 0 because no
    // frame has run yet.
    EXPECT_EQ(
        trace_query::last(rig.engine->trace(), "active"),
        trace_query::Event::parse(R"({"frame":0,"time":0,"real":0,"event":"active","path":"Hidden","value":false})"));
    hidden->set_active(true);
    EXPECT_EQ(find_first_active<Probe>().id(), hidden.id());
}

TEST(Objects, MainCameraIsTheActiveCameraTaggedMainCamera) {
    Rig rig;
    Ref<GameObject> other = create_object("Other");
    other->add_component<CameraImpl>();
    Ref<GameObject> main = create_object("Main");
    main->set_tag("MainCamera");
    main->add_component<CameraImpl>();
    // Other also has an active camera and was made earlier, so the tag decides here. With Main
    // switched off the result is null and does not fall back to Other.
    EXPECT_EQ(main_camera().id(), main.id());
    main->set_active(false);
    EXPECT_FALSE(main_camera());
}

TEST(Objects, KeptObjectsSurviveALoadAndOnlyRootsCanBeKept) {
    Rig rig;
    rig.engine->register_scene("A", [](Engine& e) { e.create_object("Level"); });
    rig.engine->register_scene("B", [](Engine& e) { e.create_object("Menu"); });
    rig.engine->open_scene("A");
    Ref<GameObject> bridge = create_object("AndroidObj");
    keep_across_loads(bridge);
    // The child is created before the call refuses it, so it stays under the bridge. The last
    // check finds it there after the load: children survive with their kept root.
    EXPECT_THROW(keep_across_loads(rig.engine->create_object("Child", bridge)), EngineError);
    rig.engine->open_scene("B");
    EXPECT_TRUE(bridge);
    EXPECT_FALSE(rig.engine->find("Level"));
    EXPECT_TRUE(rig.engine->find("Menu"));
    EXPECT_TRUE(rig.engine->find("AndroidObj/Child"));
}

}  // namespace
}  // namespace sr::tests
