// The mission latches across level loads and between the two vehicles, and every level's
// route played from its first zone to the hand-over.
#include <gtest/gtest.h>

#include "platform/game_tables.h"
#include "tests/missions/mission_rig.h"

namespace sr::tests {
namespace {

template <class V>
void set_latches(bool value) {
    for (bool* latch : {&V::Open_controler, &V::Close_Controler, &V::Drop_Open_controler, &V::Drop_Close_Controler,
                        &V::second_Drop_Open_controler, &V::second_Drop_Close_Controler, &V::refill})
        *latch = value;
}

template <class V>
int latches_set() {
    int n = 0;
    for (bool latch : {V::Open_controler, V::Close_Controler, V::Drop_Open_controler, V::Drop_Close_Controler,
                       V::second_Drop_Open_controler, V::second_Drop_Close_Controler, V::refill})
        n += latch ? 1 : 0;
    return n;
}

// A level's drop-off latches, set at its end, are cleared by the next level's start-up: level
// 2's drop-off opens and closes again after level 1's.
TEST(Missions, StartUpClearsTheLatchesOfTheLevelBefore) {
    for (Mode mode : {Mode::Bus, Mode::Car}) {
        MissionRig rig(options(mode, {"Level1_Drop", "Level2_Drop"}).meter(1.0f).at_level(1));
        rig.frames(1);
        rig.place("Level1_Drop");
        ASSERT_TRUE(rig.run_until_stays("Level1_Drop", 1));
        ASSERT_EQ(rig.clip_plays(rig.door_path(), rig.close_clip()), 1);

        rig.reload();
        rig.frames(1);
        rig.place("Level2_Drop");
        ASSERT_TRUE(rig.run_until_stays("Level2_Drop", 1));
        EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.open_clip()), 2);
        EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.close_clip()), 2);
        rig.frames(180);
        EXPECT_EQ(rig.hand_overs(), 1) << "level 1's hand-over lapsed with its scene; level 2's came";
    }
}

// Each class clears its own seven latches and never touches the other's.
TEST(Missions, BusAndCarLatchesAreSeparate) {
    for (Mode mode : {Mode::Bus, Mode::Car}) {
        set_latches<VehicleController>(true);
        set_latches<VehicleController_Car>(true);
        MissionRig rig(options(mode, {"Level1_Stop1"}));
        rig.frames(1);
        EXPECT_EQ(latches_set<VehicleController>(), mode == Mode::Bus ? 0 : 7);
        EXPECT_EQ(latches_set<VehicleController_Car>(), mode == Mode::Car ? 0 : 7);
        // The other class's latches left set do not block this one's stop.
        rig.place("Level1_Stop1");
        ASSERT_TRUE(rig.run_until_stays("Level1_Stop1", 1));
        EXPECT_EQ(rig.clip_plays(rig.door_path(), rig.open_clip()), 1);
    }
    set_latches<VehicleController>(false);
    set_latches<VehicleController_Car>(false);
}

struct RouteCase {
    Mode mode;
    int level;
};

class Route : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Route, PlaysFromTheFirstZoneToOneHandOver) {
    const RouteCase& c = GetParam();
    const std::vector<std::string> route = route_of(c.level);
    // Level 3 starts with the children aboard: a full meter.
    MissionRig rig(options(c.mode, route).meter(1.0f).fuel_at(0.9f).at_level(c.level));
    rig.frames(1);
    for (std::size_t i = 0; i < route.size(); ++i) {
        const std::string& tag = route[i];
        rig.place(tag);
        ASSERT_TRUE(rig.run_until([&] { return rig.probe(tag).entries == 1; })) << tag;
        if (i + 1 < route.size()) {
            // Every zone but the last lets the vehicle go on and falls silent.
            ASSERT_TRUE(rig.run_until([&] { return !rig.zone(tag)->active_self() && !rig.held(); })) << tag;
            EXPECT_EQ(rig.hand_overs(), 0) << tag;
        } else {
            ASSERT_TRUE(rig.run_until([&] { return rig.hand_overs() > 0; })) << tag;
        }
    }
    rig.frames(600);
    EXPECT_EQ(rig.hand_overs(), 1);
    EXPECT_EQ(rig.count("store", {{"key", "UnlockLevels"}, {"value", c.level + 1}}), 1);
    EXPECT_TRUE(rig.held()) << "after the last zone the vehicle stays where it is";
    for (int k = 0; k < route_length(c.level); ++k) {
        const std::string target = "L" + std::to_string(c.level) + "_Target" + std::to_string(k);
        EXPECT_FALSE(rig.active(target)) << target;
        EXPECT_FALSE(rig.engine.find(target + "/Arrow")) << target;
    }
}

std::vector<RouteCase> every_route() {
    std::vector<RouteCase> cases;
    for (Mode mode : {Mode::Bus, Mode::Car})
        for (int level = 1; level <= sr::game_tables().level_count(); ++level) cases.push_back({mode, level});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Missions, Route, ::testing::ValuesIn(every_route()), [](const auto& param_info) {
    return std::string(param_info.param.mode == Mode::Bus ? "Bus" : "Car") + "_level" +
           std::to_string(param_info.param.level);
});

}  // namespace
}  // namespace sr::tests
