// The fuel gauge (drain per frame, refill in steps) and the damage bar (wear per collision),
// counted in 32-bit float steps.
#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/physics/colliders.h"
#include "level_flow/health_controller.h"
#include "level_flow/image_timer.h"
#include "platform/physics.h"
#include "platform/timing.h"
#include "platform/ui.h"
#include "tests/level_flow/level_scene.h"

namespace sr::tests {
namespace {

Image& gauge(Engine& e) { return *e.find("Canvas/FuelBar")->get_component<Image>(); }
Image_Timer& fuel_timer(Engine& e) { return *e.find("Canvas/FuelBar")->get_component<Image_Timer>(); }
// One "fail" one-shot on BusLevel stands for one failed level, so this shows both that the level
// failed and how often.
int failures(Engine& e) { return count_events(e, "one_shot", {{"path", "BusLevel"}, {"clip", "fail"}}); }

TEST(FuelGauge, DrainsOneStepPerFrameAndFailsTheLevelOnceAtEmpty) {
    struct Case {
        float start;
        int frames_to_empty;
    };
    // 20,000 steps in exact arithmetic; 19,998 in float.
    for (Case c : {Case{1.0f, 19'998}, Case{0.00003f, 1}}) {
        SCOPED_TRACE(c.start);
        auto e = make_engine();
        e->open_scene("Zorv City");
        // The fill is set before any frame has run, so the very first frame already counts as a
        // drain step.
        gauge(*e).set_fill_amount(c.start);
        e->run_frames(c.frames_to_empty - 1);
        EXPECT_GT(gauge(*e).fill_amount(), 0.0f);
        EXPECT_EQ(failures(*e), 0);
        e->run_frame();
        // The exact comparison also covers the short row, where a full step would go below zero:
        // the gauge stops at 0.
        EXPECT_EQ(gauge(*e).fill_amount(), 0.0f);
        EXPECT_EQ(failures(*e), 1);
        // A true timebar means that the drain is stopped. It is set when the gauge runs empty, and
        // 60 more frames bring no second failure.
        EXPECT_TRUE(fuel_timer(*e).timebar);
        e->run_frames(60);
        EXPECT_EQ(failures(*e), 1);
    }
}

// A gauge authored as stopped drains all the same: the level starts with the drain on.
TEST(FuelGauge, AStopAuthoredInTheSceneIsClearedBeforeTheFirstFrame) {
    auto e = make_engine(
        with_extra([](Engine& s) { s.find("Canvas/FuelBar")->get_component<Image_Timer>()->timebar = true; }));
    e->open_scene("Zorv City");
    const float before = gauge(*e).fill_amount();
    e->run_frame();
    EXPECT_LT(gauge(*e).fill_amount(), before);
}

// The drain counts frames, not game time: it runs on while time stands still.
TEST(FuelGauge, DrainsAtTimeScaleZeroToo) {
    auto e = make_engine();
    e->open_scene("Zorv City");
    e->run_frame();
    set_time_scale(0.0f);
    const float before = gauge(*e).fill_amount();
    e->run_frames(10);
    // Ten frames take 0.0005 in all. The comparison allows for the rounding of ten separate
    // subtractions.
    EXPECT_FLOAT_EQ(gauge(*e).fill_amount(), before - 10 * 0.00005f);
}

TEST(FuelGauge, RefillsToFullThenSwitchesTheZoneOffFreesTheVehicleAndDrainsAgain) {
    struct Case {
        float start;
        int steps;
    };
    // 1,000 steps in exact arithmetic; 1,001 in float.
    for (Case c : {Case{0.0f, 1'001}, Case{0.9995f, 1}}) {
        SCOPED_TRACE(c.start);
        auto e = make_engine(with_extra([](Engine& s) { s.create_object("RefuelZone"); }));
        e->open_scene("Zorv City");
        e->run_frame();
        Ref<GameObject> zone = e->find("RefuelZone");
        Ref<GameObject> bus = e->find("Bus");
        Image_Timer& t = fuel_timer(*e);
        // No frame is run during the refill, so the fill changes only through the calls below.
        t.timebar = true;  // the mission controller suspends the drain in the zone
        gauge(*e).set_fill_amount(c.start);
        // Stops one step short of full, so that the last step can be checked on its own. In the
        // row that starts at 0.9995 the loop does not run at all, and the checks after it see the
        // state before any refill, with the vehicle already kinematic.
        for (int i = 1; i < c.steps; ++i) {
            t.Refill_Collider_False(zone);
            t.Fuel_filler(bus);
        }
        EXPECT_LT(gauge(*e).fill_amount(), 1.0f);
        EXPECT_TRUE(zone->active_self());
        EXPECT_TRUE(bus->get_component<RigidBody>()->is_kinematic());
        t.Refill_Collider_False(zone);
        t.Fuel_filler(bus);
        // A step adds 0.001, so 0.9995 would pass 1. The fill is held at exactly 1, and reaching
        // it triggers the closing steps checked below.
        EXPECT_EQ(gauge(*e).fill_amount(), 1.0f);
        EXPECT_FALSE(zone->active_self());
        EXPECT_FALSE(bus->get_component<RigidBody>()->is_kinematic());
        EXPECT_FALSE(t.timebar);
        e->run_frame();
        EXPECT_LT(gauge(*e).fill_amount(), 1.0f);
    }
}

// The wall is needed only as the collider handed to the handler. The bar is a separate object,
// tied to the controller on the bus by reference.
EnginePtr open_with_damage_bar(float fill) {
    auto e = make_engine(with_extra([fill](Engine& s) {
        Ref<GameObject> bar = s.create_object("HealthBar");
        auto& image = bar->add_component<ImageImpl>();
        image.set_fill_amount(fill);
        s.find("Bus")->add_component<HealthController>().HealthBar = ref_to(image);
        s.create_object("Wall")->add_component<BoxCollider>();
    }));
    e->open_scene("Zorv City");
    e->run_frame();
    return e;
}

// Calls the collision handler directly, without the physics, so the number of hits is exact and no
// frame passes between them.
void collide(Engine& e, int times) {
    auto& health = *e.find("Bus")->get_component<HealthController>();
    auto& wall = *e.find("Wall")->get_component<Collider>();
    for (int i = 0; i < times; ++i) health.on_collision_enter(wall);
}

float damage_bar(Engine& e) { return e.find("HealthBar")->get_component<Image>()->fill_amount(); }

TEST(DamageBar, WearsDownToJustBelowAFifthOfATenthAndNoFurther) {
    auto e = open_with_damage_bar(1.0f);
    collide(*e, 18);
    EXPECT_GT(damage_bar(*e), 0.05f);
    // A hit takes 0.05, so 19 hits from 1.0 leave 0.05 in exact arithmetic. Float rounding lands
    // slightly below, which ends the wear and also meets GameController's failure limit of 0.05.
    collide(*e, 1);  // the 19th
    const float worn = damage_bar(*e);
    EXPECT_LT(worn, 0.05f);
    EXPECT_GT(worn, 0.0499f);
    collide(*e, 5);
    EXPECT_EQ(damage_bar(*e), worn);
}

TEST(DamageBar, OneStepAboveTheFloorIsTheLastWear) {
    struct Case {
        float start;
        float after;
    };
    // A hit wears the bar only while it is above 0.05: 0.1 loses one step, while 0.05 and 0 stay
    // as they are. The expected 0.1f - 0.05f is worked out in float, so it can be compared
    // exactly.
    for (Case c : {Case{0.1f, 0.1f - 0.05f}, Case{0.05f, 0.05f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.start);
        auto e = open_with_damage_bar(c.start);
        collide(*e, 1);
        EXPECT_EQ(damage_bar(*e), c.after);
    }
}

}  // namespace
}  // namespace sr::tests
