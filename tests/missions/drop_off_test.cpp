// Drop-off zones: the children walk out while the boarding meter runs to its end; the closing
// either releases the vehicle (Delay) or hands the level over (DialogBoxDelay).
#include <gtest/gtest.h>

#include "tests/missions/mission_rig.h"

namespace sr::tests {
namespace {

// Release frees the vehicle and switches the zone off. HandOver completes the level and leaves the
// vehicle held in a zone that stays on.
enum class Closing { Release, HandOver };

// One drop-off from entry to outcome. Steps are counted as stays in the zone and run up to the
// closing; frames are counted from the closing to the outcome.
struct DropCase {
    Mode mode;
    // Finds the zone in the rig and also forms part of the test's name.
    const char* tag;
    // The level the rig starts at; a hand-over stores this number plus one under UnlockLevels.
    int level;
    float start_meter;
    // Compared exactly, so the meter has to land on this value and not merely come near it. It may
    // lie below start_meter, in which case the meter runs down.
    float end_meter;
    // Switched on at the opening and off at the closing, once each.
    const char* leaving_group;
    const char* seated_group;  // switched off at the opening by the bus
    // The step in which the door shuts, counting the opening step as 1. A value of 1 means that
    // opening and closing share a step.
    int steps_to_close;
    Closing closing;
    // Frames from the closing step to the release or hand-over. The vehicle is still held one
    // frame before this number is reached.
    int closing_frames;
};

class DropOff : public ::testing::TestWithParam<DropCase> {};

// Counts switch events in the trace instead of reading the present state, so a group that went on
// and off again within one step is still seen.
int switched(const MissionRig& rig, const std::string& path, bool on) {
    return rig.count("active", {{"path", path}, {"value", on}});
}

// Follows one visit through entry, opening, meter run, closing and outcome. The waits are asserted
// because each later check counts from the point the wait before it reached.
TEST_P(DropOff, LetsTheChildrenOutAndClosesWhenTheMeterIsAtItsEnd) {
    const DropCase& c = GetParam();
    MissionRig rig(options(c.mode, {c.tag}).meter(c.start_meter).at_level(c.level));
    // Switched on by hand so that the opening has something to hide. Left off, the bus check below
    // could pass without any hiding, and the car check would have nothing to find.
    rig.object(c.seated_group)->set_active(true);
    rig.frames(1);
    rig.place(c.tag);
    // Stops at the entry, before the first step is asked for, so that the hold and the untouched
    // meter can be checked ahead of the opening.
    ASSERT_TRUE(rig.run_until([&] { return rig.probe(c.tag).entries == 1; }));
    EXPECT_TRUE(rig.held());
    EXPECT_EQ(rig.boarding_meter().fill_amount(), c.start_meter) << "a drop-off entry leaves the meter alone";

    // The first step opens the door, shows the leaving group and, in the bus, hides the seated
    // one.
    ASSERT_TRUE(rig.run_until_stays(c.tag, 1));
    EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.open_clip()), 1);
    // Has to be a count: when steps_to_close is 1 the group is already off again here, and
    // active() would return false.
    EXPECT_EQ(switched(rig, c.leaving_group, true), 1);
    // The expected value is true for the car, whose group stays on as set above, and false for the
    // bus.
    EXPECT_EQ(rig.active(c.seated_group), c.mode == Mode::Car) << "the car has no seated children to hide";
    // In the one-step cases the closing has already happened, so there is no time in between to
    // look at.
    if (c.steps_to_close > 1) {
        EXPECT_TRUE(rig.active(c.leaving_group));
        // The number is a total since the entry, not an addition. A bus with 1001 steps is checked
        // at 1, at 1000 with the door still open, and at 1001 with it shut, which pins the closing
        // to one exact step.
        ASSERT_TRUE(rig.run_until_stays(c.tag, c.steps_to_close - 1));
        EXPECT_NE(rig.boarding_meter().fill_amount(), c.end_meter);
        EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.close_clip()), 0);
        ASSERT_TRUE(rig.run_until_stays(c.tag, c.steps_to_close));
    }
    // Closing: the group that appeared is gone again and the door shuts, once.
    EXPECT_EQ(rig.boarding_meter().fill_amount(), c.end_meter);
    EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.close_clip()), 1);
    EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.open_clip()), 1) << "the opening ran again";
    // One event on and one off do not tell which came first; the inactive state between these two
    // counts shows that off was last.
    EXPECT_EQ(switched(rig, c.leaving_group, true), 1);
    EXPECT_FALSE(rig.active(c.leaving_group));
    EXPECT_EQ(switched(rig, c.leaving_group, false), 1);

    // For 180 closing frames, 179 pass with the vehicle held and nothing handed over, and the next
    // single frame brings the outcome. An outcome one frame early or late fails.
    rig.frames(c.closing_frames - 1);
    EXPECT_TRUE(rig.held());
    EXPECT_EQ(rig.hand_overs(), 0);
    rig.frames(1);
    if (c.closing == Closing::Release) {
        EXPECT_FALSE(rig.held());
        EXPECT_FALSE(rig.zone(c.tag)->active_self());
        EXPECT_EQ(rig.hand_overs(), 0);
    } else {
        // The level is over: the vehicle stays held inside, the zone stays on.
        EXPECT_EQ(rig.hand_overs(), 1);
        // Finishing level 4 stores 5, the number of the level it opens.
        EXPECT_EQ(rig.count("store", {{"key", "UnlockLevels"}, {"value", c.level + 1}}), 1);
        EXPECT_TRUE(rig.active("LevelComplete"));
        EXPECT_TRUE(rig.held());
        EXPECT_TRUE(rig.active("InternalCamera"));
        EXPECT_TRUE(rig.zone(c.tag)->active_self());
        // Longer than the longest closing wait in the table, 180 frames, with the vehicle still in
        // the zone: a closing that started again would show as a second hand-over or door clip.
        rig.frames(300);
        EXPECT_EQ(rig.hand_overs(), 1);
        EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.close_clip()), 1);
    }
}

// A full run of the meter takes 1001 steps in the bus and 501 in the car, up or down. The group
// names do not always follow the level: the level 3 rows use L2_Sit_Person, and their leaving
// groups are numbered from 0, so Level3_Drop1 goes with L3_Drop_Person_Hide0.
INSTANTIATE_TEST_SUITE_P(
    Missions, DropOff,
    ::testing::Values(DropCase{.mode = Mode::Bus,
                               .tag = "Level4_Drop",
                               .level = 4,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L4_Sit_Person",
                               .steps_to_close = 1001,
                               .closing = Closing::HandOver,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Bus,
                               .tag = "Level5_Drop",
                               .level = 5,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L5_Sit_Person",
                               .steps_to_close = 1001,
                               .closing = Closing::Release,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Car,
                               .tag = "Level1_Drop",
                               .level = 1,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L1_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::HandOver,
                               .closing_frames = 60},
                      DropCase{.mode = Mode::Car,
                               .tag = "Level8_Drop",
                               .level = 8,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L8_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::Release,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Car,
                               .tag = "Level3_Drop2",
                               .level = 3,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "L3_Drop_Person_Hide1",
                               .seated_group = "L2_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::HandOver,
                               .closing_frames = 180},
                      // The car's level 1 timing belongs to level 1 only.
                      DropCase{.mode = Mode::Car,
                               .tag = "Level2_Drop",
                               .level = 2,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L2_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::HandOver,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Car,
                               .tag = "Level4_Drop",
                               .level = 4,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L4_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::HandOver,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Car,
                               .tag = "Level5_Drop",
                               .level = 5,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L5_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::Release,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Car,
                               .tag = "Level6_Drop",
                               .level = 6,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L6_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::HandOver,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Car,
                               .tag = "Level7_Drop",
                               .level = 7,
                               .start_meter = 0.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L7_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::HandOver,
                               .closing_frames = 180},
                      // A meter already at its end closes in the first step, right after the opening.
                      DropCase{.mode = Mode::Bus,
                               .tag = "Level1_Drop",
                               .level = 1,
                               .start_meter = 1.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L1_Sit_Person",
                               .steps_to_close = 1,
                               .closing = Closing::HandOver,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Bus,
                               .tag = "Level7_Drop",
                               .level = 7,
                               .start_meter = 1.0f,
                               .end_meter = 1.0f,
                               .leaving_group = "Drop_Person_Hide",
                               .seated_group = "L7_Sit_Person",
                               .steps_to_close = 1,
                               .closing = Closing::HandOver,
                               .closing_frames = 180},
                      // Level 3's first zone counts the meter down from its value at the start of the level.
                      DropCase{.mode = Mode::Bus,
                               .tag = "Level3_Drop1",
                               .level = 3,
                               .start_meter = 1.0f,
                               .end_meter = 0.0f,
                               .leaving_group = "L3_Drop_Person_Hide0",
                               .seated_group = "L2_Sit_Person",
                               .steps_to_close = 1001,
                               .closing = Closing::Release,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Bus,
                               .tag = "Level3_Drop1",
                               .level = 3,
                               .start_meter = 0.0f,
                               .end_meter = 0.0f,
                               .leaving_group = "L3_Drop_Person_Hide0",
                               .seated_group = "L2_Sit_Person",
                               .steps_to_close = 1,
                               .closing = Closing::Release,
                               .closing_frames = 180},
                      DropCase{.mode = Mode::Car,
                               .tag = "Level3_Drop1",
                               .level = 3,
                               .start_meter = 1.0f,
                               .end_meter = 0.0f,
                               .leaving_group = "L3_Drop_Person_Hide0",
                               .seated_group = "L2_Sit_Person",
                               .steps_to_close = 501,
                               .closing = Closing::Release,
                               .closing_frames = 180}),
    [](const auto& param_info) {
        // The start of the meter has to be in the name, because the bus has two Level3_Drop1 rows:
        // Bus_Level3_Drop1_from_full and Bus_Level3_Drop1_from_empty. Without it the names would
        // clash, and the framework requires unique ones. Any start other than 0 is called full.
        return std::string(param_info.param.mode == Mode::Bus ? "Bus_" : "Car_") + param_info.param.tag + "_from_" +
               (param_info.param.start_meter == 0.0f ? "empty" : "full");
    });

// Level 3's first drop-off: the bus shows the seated children at the entry and hides them in
// the first step; the car has none and switches nothing inside.
TEST(Missions, LevelThreeSeatedChildrenShowOnlyInTheBus) {
    // Each mode gets a rig of its own, so the event counts at the end cover one visit only.
    for (Mode mode : {Mode::Bus, Mode::Car}) {
        MissionRig rig(options(mode, {"Level3_Drop1"}).at_level(3));
        rig.frames(1);
        rig.place("Level3_Drop1");
        ASSERT_TRUE(rig.run_until([&] { return rig.probe("Level3_Drop1").entries == 1; }));
        // Unlike the test above, nothing here switches the group on by hand, so in the bus it can
        // only be on because the level did it by the time of the entry.
        EXPECT_EQ(rig.active("L2_Sit_Person"), mode == Mode::Bus);
        ASSERT_TRUE(rig.run_until_stays("Level3_Drop1", 1));
        EXPECT_FALSE(rig.active("L2_Sit_Person"));
        // No value is given, so both directions count: the bus makes two events, on at the entry
        // and off in the first step. The car must make none, which the inactive state alone would
        // not prove.
        EXPECT_EQ(rig.count("active", {{"path", "L2_Sit_Person"}}), mode == Mode::Bus ? 2 : 0);
    }
}

}  // namespace
}  // namespace sr::tests
