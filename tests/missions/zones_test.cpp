// The refuel zone, the parking zones, the barriers, zones without a row, and the fade.
#include <gtest/gtest.h>

#include "engine/trace.h"
#include "tests/missions/mission_rig.h"

namespace sr::tests {
namespace {

// Good for the first entry into a zone only: once the probe has counted one, the condition holds
// at once without a new entry. The ASSERT leaves just this helper, and the calling test goes on
// after a failure.
void enter(MissionRig& rig, const char* tag) {
    rig.place(tag);
    ASSERT_TRUE(rig.run_until([&] { return rig.probe(tag).entries == 1; }));
}

struct RefuelCase {
    Mode mode;
    int level;
    // The bus adds 3 x 0.001 a step, and 1 / 0.003 is 333.3, so step 334 fills the meter. The car
    // adds 3 x 0.002, and 1 / 0.006 is 166.7, which gives 167.
    int steps_to_full_meter;  // refuel meter from 0 to 1, three rows a step
};

class Refuel : public ::testing::TestWithParam<RefuelCase> {};

TEST_P(Refuel, FillsTheMeterThenTheGaugeWhichReleasesTheVehicle) {
    const RefuelCase& c = GetParam();
    // Starting at 0.9 keeps the last phase short: the missing tenth takes about 34 steps at 0.003
    // each, plus a few for what drains before the first step.
    MissionRig rig(options(c.mode, {"Level4_Refill"}).fuel_at(0.9f).at_level(c.level));
    rig.frames(1);
    enter(rig, "Level4_Refill");

    // Entry: the three refuel rows move the routes of levels 4, 6 and 8 on, whatever the level.
    EXPECT_TRUE(rig.held());
    EXPECT_TRUE(rig.active("RefuelMeter"));
    EXPECT_TRUE(rig.active("UI_Hide"));
    for (const char* reached : {"L4_Target1", "L6_Target1", "L8_Target2"}) EXPECT_FALSE(rig.active(reached)) << reached;
    for (const char* shown : {"L4_Target2", "L6_Target2", "L8_Target3"}) EXPECT_TRUE(rig.active(shown)) << shown;
    EXPECT_EQ(rig.clip_plays("Fadein", "FadeIn"), 1) << "only the start-up fades";

    // First step: the drain stops, the UI comes back, the meter moves by three rows.
    ASSERT_TRUE(rig.run_until_stays("Level4_Refill", 1));
    // The expected value below is added up in three separate steps, as three rows would do it. A
    // single 3 * step may round differently in float, and the comparison is exact.
    const float step = c.mode == Mode::Bus ? 0.001f : 0.002f;
    EXPECT_TRUE(rig.gauge_timer().timebar);
    EXPECT_FALSE(rig.active("UI_Hide"));
    EXPECT_EQ(rig.refuel_meter().fill_amount(), 0.0f + step + step + step);
    // Read after the drain has stopped, so the gauge must keep exactly this value until the refuel
    // meter is full.
    const float fuel = rig.fuel_gauge().fill_amount();

    // One step short: the bus has 333 x 0.003 = 0.999 and the car 166 x 0.006 = 0.996. The next
    // step would pass 1, yet the meter must read exactly 1.
    ASSERT_TRUE(rig.run_until_stays("Level4_Refill", c.steps_to_full_meter - 1));
    EXPECT_LT(rig.refuel_meter().fill_amount(), 1.0f);
    EXPECT_TRUE(rig.active("RefuelMeter"));
    EXPECT_EQ(rig.fuel_gauge().fill_amount(), fuel) << "the gauge neither drains nor fills yet";
    ASSERT_TRUE(rig.run_until_stays("Level4_Refill", c.steps_to_full_meter));
    EXPECT_EQ(rig.refuel_meter().fill_amount(), 1.0f);
    EXPECT_FALSE(rig.active("RefuelMeter"));

    // Then three gauge increments a step, bus or car alike, until the gauge is full.
    const float before = rig.fuel_gauge().fill_amount();
    ASSERT_TRUE(rig.run_until_stays("Level4_Refill", c.steps_to_full_meter + 1));
    // A tolerance is needed here, unlike for the meter: the gauge starts from a value that
    // draining has left uneven, so the difference carries rounding.
    EXPECT_NEAR(rig.fuel_gauge().fill_amount() - before, 0.003f, 1e-5f);
    ASSERT_TRUE(rig.run_until([&] { return !rig.zone("Level4_Refill")->active_self(); }, 200));
    EXPECT_FALSE(rig.held());
    // The flag is cleared again with the release, so the gauge drains once more as the vehicle
    // drives on.
    EXPECT_FALSE(rig.gauge_timer().timebar);
    EXPECT_TRUE(rig.active("ZorvCam")) << "the refuel never leaves the chase camera";
    EXPECT_FALSE(rig.active("InternalCamera"));
}

INSTANTIATE_TEST_SUITE_P(Missions, Refuel,
                         ::testing::Values(RefuelCase{.mode = Mode::Bus, .level = 4, .steps_to_full_meter = 334},
                                           RefuelCase{.mode = Mode::Bus, .level = 6, .steps_to_full_meter = 334},
                                           RefuelCase{.mode = Mode::Bus, .level = 8, .steps_to_full_meter = 334},
                                           RefuelCase{.mode = Mode::Car, .level = 6, .steps_to_full_meter = 167}),
                         [](const auto& param_info) {
                             // Level 6 is run with both vehicles, so the mode keeps the names
                             // apart.
                             return std::string(param_info.param.mode == Mode::Bus ? "Bus" : "Car") + "_level" +
                                    std::to_string(param_info.param.level);
                         });

struct ParkCase {
    const char* tag;
    int level;
    const char* reached;
    bool hides_ui;
};

class Parking : public ::testing::TestWithParam<ParkCase> {};

// The delay runs from the first stay step, not from the entry: nothing after 179 frames, the
// hand-over at the 180th.
TEST_P(Parking, HandsTheLevelOverOnceThreeSecondsAfterTheFirstStep) {
    const ParkCase& c = GetParam();
    MissionRig rig(options(Mode::Bus, {c.tag}).at_level(c.level));
    rig.frames(1);
    enter(rig, c.tag);
    EXPECT_TRUE(rig.held());
    EXPECT_EQ(rig.active("UI_Hide"), c.hides_ui);
    EXPECT_TRUE(rig.active("InternalCamera"));
    EXPECT_FALSE(rig.active(c.reached));

    ASSERT_TRUE(rig.run_until_stays(c.tag, 1));
    rig.frames(179);
    EXPECT_EQ(rig.hand_overs(), 0);
    rig.frames(1);
    EXPECT_EQ(rig.hand_overs(), 1);
    // The stored value is the next level's number, for instance 6 after level 5, and it is written
    // once.
    EXPECT_EQ(rig.count("store", {{"value", c.level + 1}}), 1);
    // Fifteen more seconds in the zone, five times the delay. If each stay step scheduled its own
    // hand-over, the count would have risen long before.
    rig.frames(900);  // standing on in the zone
    EXPECT_EQ(rig.hand_overs(), 1);
    EXPECT_TRUE(rig.held());
}

INSTANTIATE_TEST_SUITE_P(
    Missions, Parking,
    ::testing::Values(ParkCase{.tag = "Parking", .level = 5, .reached = "L5_Target2", .hides_ui = true},
                      ParkCase{.tag = "Level8_Park", .level = 8, .reached = "L8_Target3", .hides_ui = false}),
    [](const auto& param_info) { return std::string(param_info.param.tag); });

class BarrierZone : public ::testing::TestWithParam<int> {};

// Also checks that the other two barriers stay shut, so a zone that opened the wrong barrier or
// all of them would fail.
TEST_P(BarrierZone, OpensItsBarrierOnceAndFallsSilent) {
    const std::string tag = "Barrier" + std::to_string(GetParam());
    MissionRig rig(options(Mode::Bus, {tag}));
    rig.frames(1);
    enter(rig, tag.c_str());
    rig.frames(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.clip_plays("Barrier" + std::to_string(i), "BarrierAnim"), i == GetParam() ? 1 : 0);
    EXPECT_FALSE(rig.zone(tag)->active_self());
    EXPECT_FALSE(rig.held()) << "a barrier does not stop the vehicle";
    EXPECT_TRUE(rig.active("ZorvCam"));

    // Driving through the spot again does nothing.
    rig.park_aside();
    // The vehicle has to be out of the spot for some frames first. Otherwise placing it there
    // again would not be a new entry, and the unchanged count would prove nothing.
    rig.frames(5);
    rig.place(tag);
    rig.frames(30);
    EXPECT_EQ(rig.probe(tag).entries, 1);
    EXPECT_EQ(rig.clip_plays("Barrier" + std::to_string(GetParam()), "BarrierAnim"), 1);
}

INSTANTIATE_TEST_SUITE_P(Missions, BarrierZone, ::testing::Values(0, 1, 2));

// A zone whose tag keys no row changes nothing.
TEST(Missions, ZoneWithoutARowChangesNothing) {
    for (Mode mode : {Mode::Bus, Mode::Car}) {
        MissionRig rig(options(mode, {"Puddle"}).meter(0.5f));
        // The fade overlay goes after 300 frames, so 310 leaves a small margin.
        rig.frames(310);  // past the start-up fade
        // The start of the scene records events of the same kinds, so the recording is emptied
        // before the counts below can be expected to be 0.
        rig.engine.trace().clear_recording();
        enter(rig, "Puddle");
        ASSERT_TRUE(rig.run_until_stays("Puddle", 60));
        for (const char* event : {"active", "clip", "kinematic", "one_shot", "param", "destroyed", "source_enabled"})
            EXPECT_EQ(rig.count(event), 0) << event;
        // Half full tells both possible changes apart: a refill would give 1, boarding steps would
        // give less than 0.5.
        EXPECT_EQ(rig.boarding_meter().fill_amount(), 0.5f);
        EXPECT_FALSE(rig.held());
    }
}

// Two entries within 5 s each schedule a FadeDelay; the overlay goes at the first.
TEST(Missions, EveryEntrySchedulesItsOwnFadeDelay) {
    MissionRig rig(options(Mode::Bus, {"Level1_Drop", "Level4_Drop"}).meter(0.0f));
    rig.frames(310);
    ASSERT_FALSE(rig.active("Fadein"));
    enter(rig, "Level1_Drop");
    // The delays are counted from these frame numbers. With entries at frames 320 and 381, say,
    // the overlay is due to go at 620 and again at 681.
    const std::int64_t first = rig.engine.frame();
    rig.frames(60);
    enter(rig, "Level4_Drop");
    const std::int64_t second = rig.engine.frame();
    // Runs up to the last frame before the first call. The second entry must come less than 299
    // frames after the first, or this count would be negative. If the second entry restarted the
    // delay, the overlay would still be there one frame later.
    rig.frames(static_cast<int>(first + 299 - rig.engine.frame()));
    EXPECT_TRUE(rig.active("Fadein"));
    rig.frames(1);
    EXPECT_FALSE(rig.active("Fadein"));
    // The second call is still due: an overlay shown again in between goes at it.
    rig.object("Fadein")->set_active(true);
    rig.frames(static_cast<int>(second + 299 - rig.engine.frame()));
    EXPECT_TRUE(rig.active("Fadein"));
    rig.frames(1);
    EXPECT_FALSE(rig.active("Fadein"));
}

}  // namespace
}  // namespace sr::tests
