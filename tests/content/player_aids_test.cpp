// What the game shows beside the rules in the real gameplay scene: the speed readout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"
#include "platform/ui.h"
#include "scene_helpers/speedometer.h"
#include "tests/content/content_fixture.h"

namespace sr {
namespace {

void open_level(Engine& e, int level, int vehicle) {
    e.store().set("LevelNo", level);
    e.store().set("CarNo", vehicle);
    e.open_scene("Zorv City");
    e.run_frames(2);
}

int shown_kmh(Engine& e) {
    const std::string& s = e.find("Canvas/HUD/SpeedText")->find_component<Text>()->text();
    EXPECT_NE(s.find(" 公里/时 km/h"), std::string::npos) << s;
    return std::stoi(s);
}

TEST(Speedometer, ReadsWholeKilometresPerHourForwardsAndBackwards) {
    struct Case {
        float mps;
        const char* shown;
    } cases[] = {{0.0f, "0 公里/时 km/h"},
                 {13.0f, "47 公里/时 km/h"},
                 {0.1f, "0 公里/时 km/h"},
                 {-4.0f, "14 公里/时 km/h"},
                 {27.78f, "100 公里/时 km/h"}};
    for (const auto& c : cases) EXPECT_EQ(Speedometer::reading(c.mps), c.shown) << c.mps;
}

TEST(Speedometer, ShowsTheSpeedTheVehicleIsDrivingAt) {
    for (int vehicle : {7, 4}) {
        testing::Content c;
        Engine& e = c.engine;
        open_level(e, 1, vehicle);
        auto* drive = e.find(vehicle == 7 ? "BigBus" : "SmallCar")->find_component<VehicleDrive>();
        ASSERT_TRUE(drive);
        EXPECT_EQ(shown_kmh(e), 0) << "standing at the start";
        e.input().set_key("up", true);
        e.run_frames(60);
        ASSERT_GT(drive->speed(), 3.0f);
        EXPECT_NEAR(shown_kmh(e), drive->speed() * 3.6f, 1.5f) << "vehicle " << vehicle;
        e.input().set_key("up", false);
        e.input().set_key("down", true);
        e.run_frames(240);
        EXPECT_NEAR(shown_kmh(e), std::abs(drive->speed()) * 3.6f, 1.5f) << "braking to reverse, vehicle " << vehicle;
    }
}

}  // namespace
}  // namespace sr
