// Zorv City set up for each level and each kind of vehicle, and its barriers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/store/progress_store.h"
#include "platform/game_tables.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/content/content_fixture.h"

namespace sr::tests {
namespace {

// Loads the real content into a headless engine, stores a level and vehicle number, opens the city
// scene and inspects the objects after a few frames. The store must be filled before the scene
// opens, because the set-up takes its choice from there. One group of tests checks the starting
// state for each level with a bus and a car; the other puts the bus on a barrier's zone and checks
// that the way opens.
struct Case {
    int level;
    int vehicle;
};

std::string level_path(int n) { return "Levels/Level" + std::to_string(n); }

class LevelStart : public ::testing::TestWithParam<Case> {};

TEST_P(LevelStart, ShowsOnlyThatLevelWithTheChosenVehicleOnItsStart) {
    const auto [level, vehicle] = GetParam();
    Content c;
    ASSERT_TRUE(c.faults.empty()) << describe_faults(c.faults);
    Engine& e = c.engine;
    e.store().set("LevelNo", level);
    e.store().set("CarNo", vehicle);
    e.open_scene("Zorv City");
    e.run_frames(2);

    bool bus = vehicle == sr::game_tables().bus_number();
    // The names swap with the vehicle, and the unchosen one is looked up as well, so find has to
    // return inactive objects too.
    Ref<GameObject> car = e.find(bus ? "BigBus" : "SmallCar");
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->active_in_hierarchy());
    EXPECT_FALSE(e.find(bus ? "SmallCar" : "BigBus")->active_in_hierarchy());
    // Only the chosen vehicle's level manager runs, and its objective box is the one shown.
    EXPECT_TRUE(e.find(bus ? "Canvas/BusMessage" : "Canvas/CarMessage")->active_self());
    EXPECT_FALSE(e.find(bus ? "Canvas/CarMessage" : "Canvas/BusMessage")->active_self());

    for (int n = 1; n <= sr::game_tables().level_count(); ++n)
        EXPECT_EQ(e.find(level_path(n))->active_self(), n == level) << "level " << n;
    Ref<GameObject> targets = e.find(level_path(level) + "/Targets");
    ASSERT_TRUE(targets);
    // At least two targets are required so that the loop meets one that must be off as well as the
    // first, which must be on.
    ASSERT_GE(targets->child_count(), 2);
    for (int k = 0; k < targets->child_count(); ++k)
        EXPECT_EQ(targets->child(k)->active_self(), k == 0) << "route target " << k;

    Vec3 start = e.find(level_path(level) + "/Start")->position();
    Vec3 at = car->position();
    // Only x and z are compared; the height may differ from the start marker's.
    EXPECT_NEAR(at.x, start.x, 0.01);
    EXPECT_NEAR(at.z, start.z, 0.01);

    // Level 3 starts with its children aboard the bus; no other level has anyone seated.
    for (int n : {1, 2, 4, 5, 6, 7, 8}) {
        // For level 3 with the bus, the group expected to be on is L2_Sit_Person, not one numbered
        // 3, which is why the list leaves 3 out. With the car, all seven stay off.
        bool seated = e.find("BigBus/Seats/L" + std::to_string(n) + "_Sit_Person")->active_self();
        EXPECT_EQ(seated, bus && level == 3 && n == 2) << "seated group of level " << n;
    }

    // The countdown starts by itself, and no zone takes the vehicle where it starts.
    e.run_frames(120);
    EXPECT_NE(e.find("Canvas/HUD/TimeText")->find_component<Text>()->text(), "00 : 00");
    EXPECT_FALSE(car->find_component<RigidBody>()->is_kinematic());
    EXPECT_FALSE(e.find("Canvas/FailDialog")->active_self());
}

std::vector<Case> all_starts() {
    std::vector<Case> cases;
    // The 7 has to equal bus_number(): otherwise both cases of a level would be named Car, and
    // GoogleTest rejects duplicate names.
    for (int n = 1; n <= sr::game_tables().level_count(); ++n)
        for (int v : {7, 4}) cases.push_back({n, v});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelStart, ::testing::ValuesIn(all_starts()), [](const auto& p) {
    return "Level" + std::to_string(p.param.level) +
           (p.param.vehicle == sr::game_tables().bus_number() ? "Bus" : "Car");
});

class Barriers : public ::testing::TestWithParam<int> {};

// The block is checked as active first, so finding it inactive later proves that the bus's arrival
// changed it.
TEST_P(Barriers, OpenWhenTheVehicleReachesThemAndLetItThrough) {
    int k = GetParam();
    Content c;
    Engine& e = c.engine;
    e.store().set("LevelNo", 1);
    e.store().set("CarNo", 7);
    e.open_scene("Zorv City");
    e.run_frames(2);
    std::string barrier = "Barriers/Barrier" + std::to_string(k);
    Ref<GameObject> zone = e.find(barrier + "Zone");
    ASSERT_TRUE(zone);
    ASSERT_TRUE(e.find(barrier + "/Block")->active_self());
    Ref<GameObject> bus = e.find("BigBus");
    Vec3 p = zone->position();
    // The bus is placed on the zone directly instead of being driven there; the frames that follow
    // give the engine time to notice the overlap and open the barrier.
    bus->set_position(Vec3{p.x, 0, p.z});
    e.run_frames(30);
    EXPECT_FALSE(zone->active_self()) << "the barrier zone opens its barrier once";
    EXPECT_FALSE(e.find(barrier + "/Block")->active_self()) << "the open barrier no longer blocks the road";
    EXPECT_FALSE(bus->find_component<RigidBody>()->is_kinematic()) << "a barrier does not hold the vehicle";
}

INSTANTIATE_TEST_SUITE_P(AllThree, Barriers, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace sr::tests
