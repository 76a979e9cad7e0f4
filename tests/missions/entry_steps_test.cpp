// Every row of the entry table, and the openings of the stops, as the steps the trace records
// in their order: a row that hides, shows, fades or switches cameras one step too many or too
// few, or in another order, is caught here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/missions/mission_rig.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using trace_query::in_order;
using trace_query::mark;
using trace_query::steps;

// These are the kinds of trace event an entry is compared on. It is a macro so that the bare list
// can stand inside the braces of the call to steps. Other kinds, such as one-shot sounds and
// animator parameters, are left out and cannot fail a row.
#define ENTRY_EVENTS "kinematic", "active", "clip", "fill", "destroyed"

// A row says which vehicle enters which zone and what the trace must then show. A negative
// camera_frames marks a row without a camera change, for which the test makes no later check.
struct EntryCase {
    Mode mode;
    const char* tag;
    std::vector<std::string> steps;  // the entry's frame: the row's steps, then its end-of-frame
    int camera_frames;               // the camera change this many frames later (0: in the entry's frame)
};

// The usual arrival: the vehicle is held, the UI is hidden by switching UI_Hide on, and the fade
// is switched on before its clip plays. Steps are compared word for word and in order, so an edit
// here changes what every row built on it expects.
const std::vector<std::string> held_and_faded = {"kinematic Vehicle true", "active UI_Hide true", "active Fadein true",
                                                 "clip Fadein FadeIn"};
// The outside camera goes off before the inside one comes on. Same-frame rows get this pair at
// their end, and the delayed row is checked against it later.
const std::vector<std::string> camera_change = {"active ZorvCam false", "active InternalCamera true"};

// The row's steps: the arrival, then what the row switches, then the same-frame camera change.
EntryCase row(Mode mode, const char* tag, std::vector<std::string> arrival, std::vector<std::string> own,
              const char* reached, int camera_frames = 0) {
    // The lists come by value, so the shared constants stay as they are. Level1_Drop, for example,
    // joins four arrival steps and one of its own, gains the marker's removal before that last one
    // and two camera steps at the end, which makes eight.
    std::vector<std::string> all = std::move(arrival);
    all.insert(all.end(), own.begin(), own.end());
    // Reaching a target takes its marker away first (the destroy is recorded when asked for).
    const std::string reached_off = std::string("active ") + reached + " false";
    // The loop must stop at the first match because insert invalidates the iterator. If the row
    // never switches the reached target off, no removal is added.
    for (auto it = all.begin(); it != all.end(); ++it)
        if (*it == reached_off) {
            // insert puts the step in front of the match. For Level1_Stop1 the removal becomes
            // step six, after four arrival steps and the hidden children, and L1_Target0 goes off
            // as step seven.
            all.insert(it, std::string("destroyed ") + reached + "/Arrow");
            break;
        }
    // A delayed row must not list the camera here: Level2_Drop passes 60, so its entry frame is
    // expected without the change and the test looks for it afterwards.
    if (camera_frames == 0) all.insert(all.end(), camera_change.begin(), camera_change.end());
    return {mode, tag, all, camera_frames};
}

// Level3_Drop1 is listed for both vehicles because the bus has one step more there, switching
// L2_Sit_Person on. The refuel row is written out by hand, since row adds a single marker removal
// and this entry has three.
std::vector<EntryCase> entry_cases() {
    const std::vector<std::string> refuel = {"kinematic Vehicle true", "active RefuelMeter true",
                                             "active UI_Hide true"};
    // This is the usual arrival without its UI step, so a UI_Hide event at the last parking fails
    // the row.
    const std::vector<std::string> quiet = {"kinematic Vehicle true", "active Fadein true", "clip Fadein FadeIn"};
    const Mode B = Mode::Bus;
    return {
        row(B, "Level1_Stop1", held_and_faded,
            {"active L1_FirstStop_Hide_Person false", "active L1_Target0 false", "active L1_Target1 true",
             "fill BoardingMeter 1"},
            "L1_Target0"),
        row(B, "Level1_Drop", held_and_faded, {"active L1_Target1 false"}, "L1_Target1"),
        row(B, "Level2_Stop1", held_and_faded,
            {"active L2_FirstStop_Hide_Person false", "active L2_Target0 false", "active L2_Target1 true",
             "fill BoardingMeter 1"},
            "L2_Target0"),
        row(B, "Level2_Stop2", held_and_faded,
            {"active L2_SecondStop_Hide_Person false", "active L2_Target1 false", "active L2_Target2 true",
             "fill BoardingMeter 1"},
            "L2_Target1"),
        // Level 2's school: the inside view comes a second after the entry.
        row(B, "Level2_Drop", held_and_faded, {"active L2_Target2 false"}, "L2_Target2", 60),
        row(B, "Level3_Drop1", held_and_faded,
            {"active L3_Target0 false", "active L3_Target1 true", "active L2_Sit_Person true"}, "L3_Target0"),
        row(Mode::Car, "Level3_Drop1", held_and_faded, {"active L3_Target0 false", "active L3_Target1 true"},
            "L3_Target0"),
        row(B, "Level3_Drop2", held_and_faded, {"active L3_Target1 false"}, "L3_Target1"),
        row(B, "Level4_Stop1", held_and_faded,
            {"active L4_FirstStop_Hide_Person false", "active L4_Target0 false", "active L4_Target1 true",
             "fill BoardingMeter 1"},
            "L4_Target0"),
        row(B, "Level4_Drop", held_and_faded, {"active L4_Target2 false"}, "L4_Target2"),
        row(B, "Level5_Stop1", held_and_faded,
            {"active L5_FirstStop_Hide_Person false", "active L5_Target0 false", "active L5_Target1 true",
             "fill BoardingMeter 1"},
            "L5_Target0"),
        row(B, "Level5_Drop", held_and_faded, {"active L5_Target1 false", "active L5_Target2 true"}, "L5_Target1"),
        row(B, "Parking", held_and_faded, {"active L5_Target2 false"}, "L5_Target2"),
        row(B, "Level6_Stop1", held_and_faded,
            {"active L6_FirstStop_Hide_Person false", "active L6_Target0 false", "active L6_Target1 true",
             "fill BoardingMeter 1"},
            "L6_Target0"),
        row(B, "Level6_Drop", held_and_faded, {"active L6_Target2 false"}, "L6_Target2"),
        // Level 7's waiting children stay where they are.
        row(B, "Level7_Stop1", held_and_faded,
            {"active L7_Target0 false", "active L7_Target1 true", "fill BoardingMeter 1"}, "L7_Target0"),
        row(B, "Level7_Drop", held_and_faded, {"active L7_Target1 false"}, "L7_Target1"),
        row(B, "Level8_Stop1", held_and_faded,
            {"active L8_FirstStop_Hide_Person false", "active L8_Target0 false", "active L8_Target1 true",
             "fill BoardingMeter 1"},
            "L8_Target0"),
        row(B, "Level8_Drop", held_and_faded, {"active L8_Target1 false", "active L8_Target2 true"}, "L8_Target1"),
        // The last parking leaves the UI as it is.
        row(B, "Level8_Park", quiet, {"active L8_Target3 false"}, "L8_Target3"),
        // One refuel tag serves three levels: each row moves its own route, none fades or
        // changes the camera.
        EntryCase{.mode = B,
                  .tag = "Level4_Refill",
                  .steps = {"kinematic Vehicle true", "active RefuelMeter true", "active UI_Hide true",
                            "destroyed L4_Target1/Arrow", "active L4_Target1 false", "active L4_Target2 true",
                            "kinematic Vehicle true", "active RefuelMeter true", "active UI_Hide true",
                            "destroyed L6_Target1/Arrow", "active L6_Target1 false", "active L6_Target2 true",
                            "kinematic Vehicle true", "active RefuelMeter true", "active UI_Hide true",
                            "destroyed L8_Target2/Arrow", "active L8_Target2 false", "active L8_Target3 true"},
                  .camera_frames = -1},
    };
}

// The steps without those that name an object (the fuel gauge drains in every frame).
std::vector<std::string> without(std::vector<std::string> seen, const std::string& object) {
    // The spaces make the name match as a whole word in the middle of a step: "fill FuelGauge 0.9"
    // goes, while a step that ends with the name, or names a path below it, stays.
    std::erase_if(seen, [&](const std::string& s) { return s.find(" " + object + " ") != std::string::npos; });
    return seen;
}

// Narrows the trace since the mark to the two cameras being switched on or off. Only active events
// are read, so silencing the outside camera's sound does not count.
std::vector<std::string> camera_steps(MissionRig& rig, std::size_t from) {
    std::vector<std::string> seen = steps(rig.engine.trace(), from, {"active"});
    std::erase_if(seen, [](const std::string& s) {
        return s.find("ZorvCam") == std::string::npos && s.find("InternalCamera") == std::string::npos;
    });
    return seen;
}

class EntryRow : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryRow, TakesItsStepsInOrderAndChangesTheCameraWhenDue) {
    const EntryCase& c = GetParam();
    // The tested zone is the only one in the scene. The meter starts at half, so the fill to 1
    // expected at the boarding stops is a real change of value.
    MissionRig rig(options(c.mode, {c.tag}).meter(0.5f));
    // This frame runs before the mark so that start-up steps are not taken for the entry's.
    rig.frames(1);
    const std::size_t from = mark(rig.engine.trace());
    rig.place(c.tag);
    // run_until tests the condition before each frame and stops once the probe has its entry, so
    // the compared slice ends with the frame of the entry.
    ASSERT_TRUE(rig.run_until([&] { return rig.probe(c.tag).entries == 1; }));
    // The whole list must match. The gauge is taken out first because its events depend on how
    // many frames ran, not on the row.
    EXPECT_THAT(without(steps(rig.engine.trace(), from, {ENTRY_EVENTS}), "FuelGauge"), ElementsAreArray(c.steps));
    if (c.camera_frames <= 0) return;
    const std::size_t later = mark(rig.engine.trace());
    // With 60, these are 59 frames that must show no camera step, and the single frame after them
    // must bring both, so a change one frame early or late fails.
    rig.frames(c.camera_frames - 1);
    EXPECT_THAT(camera_steps(rig, later), IsEmpty());
    rig.frames(1);
    EXPECT_THAT(camera_steps(rig, later), ElementsAreArray(camera_change));
}

// Test names must be unique within a suite, and Level3_Drop1 is there twice, so the mode goes in
// front: Bus_Level3_Drop1 and Car_Level3_Drop1. Tags must keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Missions, EntryRow, ::testing::ValuesIn(entry_cases()), [](const auto& param_info) {
    return std::string(param_info.param.mode == Mode::Bus ? "Bus_" : "Car_") + param_info.param.tag;
});

// The first stay step of a stop: the meter's step, then the opening. Level 1 silences the
// outside camera; the bus shows its children before the door opens, the car in level 1 after.
struct OpeningCase {
    Mode mode;
    const char* tag;
    std::vector<std::string> steps;
    // Zones that count down start full, and the first stay leaves 0.999 for the bus or 0.998 for
    // the car. Zones that count up set 0 and expect 0.001 or 0.002. Level3_Drop1 depends on the
    // default, as its entry does not fill the meter.
    float meter = 1.0f;  // the boarding meter as the level starts
};

// Gives one step for each child made by the rig's walkers, in index order, such as "param
// Drop_Person_Hide/Child0 ToWalk true". The count of three must change in both places together.
std::vector<std::string> walking(const char* group) {
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(std::string("param ") + group + "/Child" + std::to_string(i) + " ToWalk true");
    return out;
}

// The result can be passed in again as the first list; the drop-off rows nest calls this way to
// put the meter's step after the walking children.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class StopOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(StopOpening, TakesItsStepsInOrder) {
    const OpeningCase& c = GetParam();
    MissionRig rig(options(c.mode, {c.tag}).meter(c.meter));
    rig.frames(1);
    rig.place(c.tag);
    ASSERT_TRUE(rig.run_until([&] { return rig.probe(c.tag).entries == 1; }));
    // The mark comes after the entry, so the entry's own steps, such as the fill to 1, stay out of
    // the opening.
    const std::size_t from = mark(rig.engine.trace());
    // The first stay has to fall in a later frame than the entry. Were it already counted at the
    // mark, no frame would run and the list would be empty.
    ASSERT_TRUE(rig.run_until_stays(c.tag, 1));
    EXPECT_THAT(
        without(steps(rig.engine.trace(), from, {"fill", "active", "source_enabled", "one_shot", "clip", "param"}),
                "FuelGauge"),
        ElementsAreArray(c.steps));
}

// The bus rows expect the door clip on Vehicle/Door and the car rows on CarAll, while the door
// sound comes from Vehicle/Door for both. The car's meter moves twice as far in a step.
INSTANTIATE_TEST_SUITE_P(
    Missions, StopOpening,
    ::testing::Values(OpeningCase{.mode = Mode::Bus,
                                  .tag = "Level1_Stop1",
                                  .steps = joined({"fill BoardingMeter 0.999", "active L1_FirstStop_Bus_child true",
                                                   "source_enabled ZorvCam false", "one_shot Vehicle/Door door",
                                                   "clip Vehicle/Door DoorAnim"},
                                                  walking("L1_FirstStop_Bus_child"))},
                      OpeningCase{.mode = Mode::Car,
                                  .tag = "Level1_Stop1",
                                  .steps = joined({"fill BoardingMeter 0.998", "source_enabled ZorvCam false",
                                                   "one_shot Vehicle/Door door", "clip CarAll CarDoorOpenWithAll",
                                                   "active L1_FirstStop_Bus_child true"},
                                                  walking("L1_FirstStop_Bus_child"))},
                      OpeningCase{.mode = Mode::Bus,
                                  .tag = "Level4_Stop1",
                                  .steps = joined({"fill BoardingMeter 0.999", "active L4_FirstStop_Bus_Child true",
                                                   "one_shot Vehicle/Door door", "clip Vehicle/Door DoorAnim"},
                                                  walking("L4_FirstStop_Bus_Child"))},
                      OpeningCase{.mode = Mode::Car,
                                  .tag = "Level2_Stop2",
                                  .steps = joined({"fill BoardingMeter 0.998", "active L2_SecondStop_Bus_Child1 true",
                                                   "one_shot Vehicle/Door door", "clip CarAll CarDoorOpenWithAll"},
                                                  walking("L2_SecondStop_Bus_Child1"))},
                      OpeningCase{.mode = Mode::Bus,
                                  .tag = "Level7_Stop1",
                                  .steps = joined({"fill BoardingMeter 0.999", "active L7_FirstStop_Bus_Child true",
                                                   "one_shot Vehicle/Door door", "clip Vehicle/Door DoorAnim"},
                                                  walking("L7_FirstStop_Bus_Child"))},
                      // Drop-offs: the seated children go and the others come out, then the meter's step.
                      OpeningCase{.mode = Mode::Bus,
                                  .tag = "Level4_Drop",
                                  .steps = joined(joined({"active L4_Sit_Person false", "active Drop_Person_Hide true",
                                                          "one_shot Vehicle/Door door", "clip Vehicle/Door DoorAnim"},
                                                         walking("Drop_Person_Hide")),
                                                  {"fill BoardingMeter 0.001"}),
                                  .meter = 0.0f},
                      OpeningCase{.mode = Mode::Car,
                                  .tag = "Level8_Drop",
                                  .steps = joined(joined({"active Drop_Person_Hide true", "one_shot Vehicle/Door door",
                                                          "clip CarAll CarDoorOpenWithAll"},
                                                         walking("Drop_Person_Hide")),
                                                  {"fill BoardingMeter 0.002"}),
                                  .meter = 0.0f},
                      // Level 3's first zone counts down, the meter's step first.
                      OpeningCase{.mode = Mode::Bus,
                                  .tag = "Level3_Drop1",
                                  .steps = joined({"fill BoardingMeter 0.999", "active L2_Sit_Person false",
                                                   "active L3_Drop_Person_Hide0 true", "one_shot Vehicle/Door door",
                                                   "clip Vehicle/Door DoorAnim"},
                                                  walking("L3_Drop_Person_Hide0"))}),
    [](const auto& param_info) {
        return std::string(param_info.param.mode == Mode::Bus ? "Bus_" : "Car_") + param_info.param.tag;
    });

// The release after a stop: the zone goes, the outside camera and its sound come back, then the
// UI, and the vehicle is free last.
TEST(Missions, TheReleaseTakesItsStepsInOrder) {
    MissionRig rig(options(Mode::Bus, {"Level4_Stop1"}));
    rig.frames(1);
    rig.place("Level4_Stop1");
    // The entry fills the meter to 1 and each stay of the bus takes 0.001, so about 1000 stays
    // empty it, and 1001 goes one past that.
    ASSERT_TRUE(rig.run_until_stays("Level4_Stop1", 1001));
    const std::size_t from = mark(rig.engine.trace());
    // The vehicle must still be held at the mark, or no frame runs and nothing is there to
    // compare. The slice closes with the frame that frees it.
    ASSERT_TRUE(rig.run_until([&] { return !rig.held(); }, 200));
    // ElementsAre allows no other step of these three kinds in between. The zone's path begins
    // with Zones because the rig puts its zones under that parent.
    EXPECT_THAT(steps(rig.engine.trace(), from, {"active", "source_enabled", "kinematic"}),
                ElementsAre("active Zones/Level4_Stop1 false", "active ZorvCam true", "source_enabled ZorvCam true",
                            "active InternalCamera false", "active UI_Hide false", "kinematic Vehicle false"));
}

// The hand-over: DialogBoxDelay shows the UI again before the level manager's completion hides
// it behind the dialog.
TEST(Missions, TheHandOverShowsTheUiBeforeTheCompletion) {
    for (Mode mode : {Mode::Bus, Mode::Car}) {
        SCOPED_TRACE(mode == Mode::Bus ? "bus" : "car");
        // The level is set to 1 because the completion is expected to store the next one,
        // UnlockLevels 2.
        MissionRig rig(options(mode, {"Level1_Drop"}).at_level(1));
        rig.frames(1);
        rig.place("Level1_Drop");
        ASSERT_TRUE(rig.run_until_stays("Level1_Drop", 1));
        // Marking after the first stay keeps the entry's own "active UI_Hide true" from standing
        // in for the hiding at the end.
        const std::size_t from = mark(rig.engine.trace());
        ASSERT_TRUE(rig.run_until([&] { return rig.hand_overs() == 1; }, 400));
        // Switching UI_Hide off shows the UI and switching it on hides it, so the first and last
        // steps are opposite changes of one object with the completion between them.
        EXPECT_TRUE(in_order(
            steps(rig.engine.trace(), from, {"active", "store"}),
            {"active UI_Hide false", "store UnlockLevels 2", "active LevelComplete true", "active UI_Hide true"}));
    }
}

}  // namespace
}  // namespace sr::tests
