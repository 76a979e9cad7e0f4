// Pick-up stops: from the entry through boarding to the release of the vehicle.
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/audio.h"
#include "tests/missions/mission_rig.h"

namespace sr::tests {
namespace {

// True only when all three children have ToWalk set. A true result therefore speaks for the whole
// group, but a false one proves only that at least one child is not walking. The group must hold
// Child0 to Child2. After the first child that is not walking, the && skips the lookup of the
// rest.
bool walking(MissionRig& rig, const std::string& group) {
    bool all = true;
    for (int i = 0; i < 3; ++i)
        all = all && rig.object(group + "/Child" + std::to_string(i))->get_component<Animator>()->get_bool("ToWalk");
    return all;
}

// One stop as seen from outside the controller: which objects take part and when things happen.
// The step count is in stay steps of the zone, the two delays are in frames. 60 frames are one
// second here, so 180 stands for 3 s.
struct StopCase {
    Mode mode;
    const char* tag;
    const char* boarding_group;
    // The car rows fill this in as well: the object exists in their scene too, and the test
    // expects it to stay inactive there.
    const char* seated_group;  // the bus's; the car has none
    // The stay step at which the meter reads exactly 0. One step earlier it must still be above 0,
    // so the number has no tolerance either way.
    int steps_to_empty;
    int release_frames;  // Delay after the closing
    // Counted from the frame in which the first stay step was heard, because that step opens the
    // door.
    int goodbye_frames;  // byeSoundDelay after the opening
};

class PickUpStop : public ::testing::TestWithParam<StopCase> {};

// Follows one stop in the order it plays out, and each part starts from the frame where the one
// before it stopped. The counts of clips and sounds run from the start of the scene, so later
// checks expect totals, not new plays. Inserting extra frames between the parts shifts the exact
// delay checks.
TEST_P(PickUpStop, BoardsTheChildrenAndReleasesTheVehicle) {
    const StopCase& c = GetParam();
    // The meter starts at a quarter so that the refill at the entry can be seen. With the default
    // of 1.0 the later check for a full meter would pass even if the entry never touched it.
    MissionRig rig(options(c.mode, {c.tag}).meter(0.25f));
    rig.frames(1);
    rig.place(c.tag);
    // Stops in the frame of the entry, before the first stay step has acted. The checks below
    // depend on this, since they separate what the entry does from what the first stay does.
    ASSERT_TRUE(rig.run_until([&] { return rig.probe(c.tag).entries == 1; }));

    // Entry: held, faded, internal camera at the delayed-call pass, meter full again.
    EXPECT_TRUE(rig.held());
    EXPECT_TRUE(rig.active("UI_Hide"));
    EXPECT_TRUE(rig.active("Fadein"));
    EXPECT_FALSE(rig.active("ZorvCam"));
    EXPECT_TRUE(rig.active("InternalCamera"));
    // An exact comparison is right here: the value goes from 0.25 to 1.0 in the entry and no
    // boarding step has lowered it yet.
    EXPECT_EQ(rig.boarding_meter().fill_amount(), 1.0f);
    // The entry alone must not open the door. The clip belongs to the first stay step, which is
    // checked next.
    EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.open_clip()), 0);

    // First stay step: the door opens and the children walk.
    ASSERT_TRUE(rig.run_until_stays(c.tag, 1));
    EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.open_clip()), 1);
    // The sound is looked for on Vehicle/Door in both modes, although the car plays its clip on
    // CarAll. So door_path() cannot be used for this count.
    EXPECT_EQ(rig.one_shots("Vehicle/Door"), 1);
    EXPECT_TRUE(rig.active(c.boarding_group));
    EXPECT_TRUE(walking(rig, c.boarding_group));
    // One frame short of the delay, then one more, pins the sound to a single frame. With 180 the
    // voice is silent after 179 frames and has played once after the 180th.
    rig.frames(c.goodbye_frames - 1);
    EXPECT_EQ(rig.one_shots("Vehicle/Voice"), 0);
    rig.frames(1);
    EXPECT_EQ(rig.one_shots("Vehicle/Voice"), 1);

    // The meter comes to rest at exactly 0 in the last step, not one before.
    ASSERT_TRUE(rig.run_until_stays(c.tag, c.steps_to_empty - 1));
    // For the bus this is after 1000 stay steps, for the car after 500. The meter must still hold
    // something and the door must not have begun to close.
    EXPECT_GT(rig.boarding_meter().fill_amount(), 0.0f);
    EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.close_clip()), 0);
    ASSERT_TRUE(rig.run_until_stays(c.tag, c.steps_to_empty));
    // Exactly 0, not nearly: a small remainder or a value below zero would fail here.
    EXPECT_EQ(rig.boarding_meter().fill_amount(), 0.0f);
    EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.close_clip()), 1);
    // The total for the stop: one sound from the opening and one from the closing.
    EXPECT_EQ(rig.one_shots("Vehicle/Door"), 2);
    EXPECT_FALSE(rig.active(c.boarding_group));
    // Hiding the group is not enough, the walk flag has to be cleared too. The lookup works on the
    // hidden group because being inactive does not make an object absent.
    EXPECT_FALSE(walking(rig, c.boarding_group));
    // Compares with the mode instead of expecting true, so one line covers both: the bus shows its
    // seated children, the car must leave them hidden.
    EXPECT_EQ(rig.active(c.seated_group), c.mode == Mode::Bus);

    // Still held, still in the zone, until Delay.
    rig.frames(c.release_frames - 1);
    // The vehicle still stands in the zone with an empty meter during this wait. The closing must
    // not run again on these frames, which is why the close clip is counted once more below.
    EXPECT_TRUE(rig.held());
    EXPECT_TRUE(rig.zone(c.tag)->active_self());
    EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.close_clip()), 1) << "the closing ran again";
    rig.frames(1);
    // Exactly one frame later everything the entry changed is turned back: the hold, the cameras
    // and the UI object. The zone itself goes off and stays off.
    EXPECT_FALSE(rig.held());
    EXPECT_FALSE(rig.zone(c.tag)->active_self());
    EXPECT_TRUE(rig.active("ZorvCam"));
    // The component's enabled flag is separate from the object's active state, so an active camera
    // could still be silent. Both have to be back.
    EXPECT_TRUE(rig.object("ZorvCam")->get_component<AudioSource>()->enabled());
    EXPECT_FALSE(rig.active("InternalCamera"));
    EXPECT_FALSE(rig.active("UI_Hide"));

    // A zone switched off no longer reacts.
    const int stays = rig.probe(c.tag).stays;
    // The vehicle has not been moved, so it still overlaps the spot. Only the zone being inactive
    // can keep the stay count from rising.
    rig.frames(30);
    EXPECT_EQ(rig.probe(c.tag).stays, stays);
}

// In these rows the number of steps follows the mode, 1001 for the bus and 501 for the car, but
// the delays do not: the car waits 60 frames at Level1_Stop1 and 180 at its other stops. A new row
// therefore needs its own delays. Level2_Stop2 boards the second group of its list, the one ending
// in 1.
INSTANTIATE_TEST_SUITE_P(Missions, PickUpStop,
                         ::testing::Values(StopCase{.mode = Mode::Bus,
                                                    .tag = "Level1_Stop1",
                                                    .boarding_group = "L1_FirstStop_Bus_child",
                                                    .seated_group = "L1_Sit_Person",
                                                    .steps_to_empty = 1001,
                                                    .release_frames = 180,
                                                    .goodbye_frames = 180},
                                           StopCase{.mode = Mode::Bus,
                                                    .tag = "Level4_Stop1",
                                                    .boarding_group = "L4_FirstStop_Bus_Child",
                                                    .seated_group = "L4_Sit_Person",
                                                    .steps_to_empty = 1001,
                                                    .release_frames = 180,
                                                    .goodbye_frames = 180},
                                           StopCase{.mode = Mode::Car,
                                                    .tag = "Level1_Stop1",
                                                    .boarding_group = "L1_FirstStop_Bus_child",
                                                    .seated_group = "L1_Sit_Person",
                                                    .steps_to_empty = 501,
                                                    .release_frames = 60,
                                                    .goodbye_frames = 60},
                                           StopCase{.mode = Mode::Car,
                                                    .tag = "Level2_Stop2",
                                                    .boarding_group = "L2_SecondStop_Bus_Child1",
                                                    .seated_group = "L2_Sit_Person",
                                                    .steps_to_empty = 501,
                                                    .release_frames = 180,
                                                    .goodbye_frames = 180},
                                           StopCase{.mode = Mode::Car,
                                                    .tag = "Level4_Stop1",
                                                    .boarding_group = "L4_FirstStop_Bus_Child",
                                                    .seated_group = "L4_Sit_Person",
                                                    .steps_to_empty = 501,
                                                    .release_frames = 180,
                                                    .goodbye_frames = 180},
                                           StopCase{.mode = Mode::Car,
                                                    .tag = "Level5_Stop1",
                                                    .boarding_group = "L5_FirstStop_Bus_Child",
                                                    .seated_group = "L5_Sit_Person",
                                                    .steps_to_empty = 501,
                                                    .release_frames = 180,
                                                    .goodbye_frames = 180},
                                           StopCase{.mode = Mode::Car,
                                                    .tag = "Level8_Stop1",
                                                    .boarding_group = "L8_FirstStop_Bus_Child",
                                                    .seated_group = "L8_Sit_Person",
                                                    .steps_to_empty = 501,
                                                    .release_frames = 180,
                                                    .goodbye_frames = 180}),
                         [](const auto& param_info) {
                             // The mode has to be part of the name, because Level1_Stop1 and
                             // Level4_Stop1 occur for both vehicles and GoogleTest refuses
                             // duplicate names in a suite. The first row becomes Bus_Level1_Stop1.
                             return std::string(param_info.param.mode == Mode::Bus ? "Bus_" : "Car_") +
                                    param_info.param.tag;
                         });

// The goodbye sound 3 s after the opening at the stops of levels 1, 2, 4, 5 and 8 only, and
// what each stop's entry does to its waiting children and its route.
struct StopEntryCase {
    // Also serves as the test's name, so each row needs a different tag made of letters, digits
    // and underscores.
    const char* tag;
    const char* waiting_group;  // "" for level 7's, which stays as it is
    // The route target that the entry switches off, and below it the next one, which the entry
    // switches on. For Level2_Stop2 these are targets 1 and 2, since the level's first stop has
    // already used up target 0.
    const char* reached;
    const char* shown;
    bool goodbye;
};

class StopEntry : public ::testing::TestWithParam<StopEntryCase> {};

// Runs with the bus only, so the 180 frames of the goodbye can be written out instead of coming
// from the row.
TEST_P(StopEntry, HidesTheWaitingChildrenMovesTheRouteAndSaysGoodbyeWhereDue) {
    const StopEntryCase& c = GetParam();
    MissionRig rig(options(Mode::Bus, {c.tag}));
    rig.frames(1);
    rig.place(c.tag);
    ASSERT_TRUE(rig.run_until([&] { return rig.probe(c.tag).entries == 1; }));
    rig.frames(1);  // the reached target's child goes at the end of the entry's frame
    // Looks at the first character of the string, so a row must give a string here and never a
    // null pointer.
    if (*c.waiting_group) {
        EXPECT_FALSE(rig.active(c.waiting_group));
    }
    // Checked in every row: no stop hides this group, and that includes level 7's own.
    EXPECT_TRUE(rig.active("L7_FirstStop_Hide_Person"));
    EXPECT_FALSE(rig.active(c.reached));
    // Asks the engine directly, since rig.object() fails the test for an absent object and absence
    // is what is expected here. The Ring check beside it shows that only one child is removed, not
    // the whole target, and that the search also reaches children of an inactive object.
    EXPECT_FALSE(rig.engine.find(std::string(c.reached) + "/Arrow"));
    EXPECT_TRUE(rig.engine.find(std::string(c.reached) + "/Ring"));
    EXPECT_TRUE(rig.active(c.shown));

    ASSERT_TRUE(rig.run_until_stays(c.tag, 1));
    // Same pinning as in the boarding test: silent after 179 frames, decided at the 180th. Where
    // no goodbye is due, the count must still be 0 at that frame.
    rig.frames(179);
    EXPECT_EQ(rig.one_shots("Vehicle/Voice"), 0);
    rig.frames(1);
    EXPECT_EQ(rig.one_shots("Vehicle/Voice"), c.goodbye ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Missions, StopEntry,
                         ::testing::Values(StopEntryCase{.tag = "Level1_Stop1",
                                                         .waiting_group = "L1_FirstStop_Hide_Person",
                                                         .reached = "L1_Target0",
                                                         .shown = "L1_Target1",
                                                         .goodbye = true},
                                           StopEntryCase{.tag = "Level2_Stop1",
                                                         .waiting_group = "L2_FirstStop_Hide_Person",
                                                         .reached = "L2_Target0",
                                                         .shown = "L2_Target1",
                                                         .goodbye = true},
                                           StopEntryCase{.tag = "Level2_Stop2",
                                                         .waiting_group = "L2_SecondStop_Hide_Person",
                                                         .reached = "L2_Target1",
                                                         .shown = "L2_Target2",
                                                         .goodbye = true},
                                           StopEntryCase{.tag = "Level4_Stop1",
                                                         .waiting_group = "L4_FirstStop_Hide_Person",
                                                         .reached = "L4_Target0",
                                                         .shown = "L4_Target1",
                                                         .goodbye = true},
                                           StopEntryCase{.tag = "Level5_Stop1",
                                                         .waiting_group = "L5_FirstStop_Hide_Person",
                                                         .reached = "L5_Target0",
                                                         .shown = "L5_Target1",
                                                         .goodbye = true},
                                           StopEntryCase{.tag = "Level6_Stop1",
                                                         .waiting_group = "L6_FirstStop_Hide_Person",
                                                         .reached = "L6_Target0",
                                                         .shown = "L6_Target1",
                                                         .goodbye = false},
                                           StopEntryCase{.tag = "Level7_Stop1",
                                                         .waiting_group = "",
                                                         .reached = "L7_Target0",
                                                         .shown = "L7_Target1",
                                                         .goodbye = false},
                                           StopEntryCase{.tag = "Level8_Stop1",
                                                         .waiting_group = "L8_FirstStop_Hide_Person",
                                                         .reached = "L8_Target0",
                                                         .shown = "L8_Target1",
                                                         .goodbye = true}),
                         [](const auto& param_info) { return std::string(param_info.param.tag); });

// Level 2's second stop after its first: the entry refills the meter and clears the stop
// latches, so the second boarding runs in full.
TEST(Missions, SecondStopOfALevelBoardsAgain) {
    // Both zones sit in one scene, so the same controller carries its state from the first stop
    // into the second. That carried state is what this test is about.
    MissionRig rig(options(Mode::Bus, {"Level2_Stop1", "Level2_Stop2"}));
    rig.frames(1);
    rig.place("Level2_Stop1");
    // The zone goes off in the frame that releases the vehicle, so waiting for it means the first
    // stop has ended completely and not just the boarding.
    ASSERT_TRUE(rig.run_until([&] { return !rig.zone("Level2_Stop1")->active_self(); }));
    // Confirms the starting point: the first stop leaves the meter empty, so the second one can
    // only board in full if its entry fills it again.
    ASSERT_EQ(rig.boarding_meter().fill_amount(), 0.0f);
    rig.place("Level2_Stop2");
    // As many stay steps as a first stop needs.
    ASSERT_TRUE(rig.run_until_stays("Level2_Stop2", 1001));
    // Totals over both stops, one opening and one closing each. A latch left set by the first stop
    // would keep a total at 1.
    EXPECT_EQ(rig.clip_plays("Vehicle/Door", "DoorAnim"), 2);
    EXPECT_EQ(rig.clip_plays("Vehicle/Door", "Door_Close_Anim"), 2);
    EXPECT_TRUE(rig.active("L2_Sit_Person"));
    // The release is due 180 frames after the closing. The limit of 200 leaves a little room and
    // still fails soon if the release never comes.
    ASSERT_TRUE(rig.run_until([&] { return !rig.held(); }, 200));
    EXPECT_FALSE(rig.zone("Level2_Stop2")->active_self());
}

}  // namespace
}  // namespace sr::tests
