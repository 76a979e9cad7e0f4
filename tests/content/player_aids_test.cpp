// What the game shows beside the rules in the real scenes: the speed readout and the best
// results per level.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/input.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"
#include "level_flow/level_manage.h"
#include "platform/game_tables.h"
#include "platform/ui.h"
#include "scene_helpers/best_results.h"
#include "scene_helpers/own_keys.h"
#include "scene_helpers/speedometer.h"
#include "tests/content/content_fixture.h"

namespace sr::tests {
namespace {

// Sets level and vehicle in the store, opens the scene on them, and reads results back from the
// widgets' text and from the store. The speed tests compare the readout with the vehicle's own
// speed. The best-result tests skip the driving: they write the countdown text and the fuel gauge
// by hand and call the completion handler, so the HUD itself is their input. Runs that must build
// on each other share one Content, because its engine holds the store.
void open_level(Engine& e, int level, int vehicle) {
    e.store().set("LevelNo", level);
    e.store().set("CarNo", vehicle);
    e.open_scene("Zorv City");
    e.run_frames(2);
}

// std::stoi stops at the first character that is no digit, so "47 公里/时 km/h" gives 47. A failed
// unit check does not end the helper; a text with no leading number then makes std::stoi throw,
// which fails the test.
int shown_kmh(Engine& e) {
    const std::string& s = e.find("Canvas/HUD/SpeedText")->find_component<Text>()->text();
    EXPECT_NE(s.find(" 公里/时 km/h"), std::string::npos) << s;
    return std::stoi(s);
}

// Metres per second times 3.6, rounded to the nearest whole: 13 m/s is 46.8 and shows 47, 0.1 m/s
// is 0.36 and shows 0. The sign is dropped, so -4 m/s shows 14.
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
        Content c;
        Engine& e = c.engine;
        open_level(e, 1, vehicle);
        auto* drive =
            e.find(vehicle == sr::game_tables().bus_number() ? "BigBus" : "SmallCar")->find_component<VehicleDrive>();
        ASSERT_TRUE(drive);
        EXPECT_EQ(shown_kmh(e), 0) << "standing at the start";
        e.input().set_key("up", true);
        e.run_frames(60);
        // A floor on the speed, so that the comparison below cannot pass on a vehicle that never
        // moved.
        ASSERT_GT(drive->speed(), 3.0f);
        // Rounding alone can take up to 0.5 km/h; the rest of the tolerance is slack.
        EXPECT_NEAR(shown_kmh(e), drive->speed() * 3.6f, 1.5f) << "vehicle " << vehicle;
        e.input().set_key("up", false);
        e.input().set_key("down", true);
        e.run_frames(240);
        // The speed may be negative by now while the readout carries no sign, hence std::abs.
        EXPECT_NEAR(shown_kmh(e), std::abs(drive->speed()) * 3.6f, 1.5f) << "braking to reverse, vehicle " << vehicle;
    }
}

// Minutes times 60 plus seconds: "01 : 05" is 65 and "12:59" is 779, with or without spaces.
// Seconds of 60, a missing colon, a missing half or a stray letter give no value instead of a
// partial one.
TEST(BestResults, ReadsTheCountdownAsShownAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> seconds;
    } cases[] = {{"01 : 05", 65},          {"00 : 00", 0},         {"12:59", 779},
                 {"3 : 7", 187},           {"", std::nullopt},     {"01 : 60", std::nullopt},
                 {"90", std::nullopt},     {": 05", std::nullopt}, {"01 : ", std::nullopt},
                 {"1a : 05", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(BestResult::seconds_in(c.text), c.seconds) << c.text;
}

// Completes level 1 by the bus with the countdown and the fuel gauge standing as given; the
// completion dialog's line about this run and the best.
std::string complete_level_one(Engine& e, const std::string& time_left, float fuel) {
    open_level(e, 1, 7);
    // No frame runs between these two writes and onComplete, so the completion finds the HUD
    // exactly as given here.
    e.find("Canvas/HUD/TimeText")->find_component<Text>()->set_text(time_left);
    e.find("Canvas/HUD/FuelGauge")->find_component<Image>()->set_fill_amount(fuel);
    e.find("BigBus/BusLevel")->find_component<LevelManage>()->onComplete();
    e.run_frames(2);
    EXPECT_TRUE(e.find("Canvas/CompleteDialog")->active_self());
    return e.find("Canvas/CompleteDialog/Result")->find_component<Text>()->text();
}

struct Badge {
    std::string line;
    int lit = 0;
};
// A star is lit by its colour's alpha alone, above 0.9. An unlit star must still exist, since all
// three are looked up and dereferenced.
Badge badge_of(Engine& e, int level) {
    std::string item = "Canvas/Items/Level" + std::to_string(level) + "/Best";
    Badge b{e.find(item)->find_component<Text>()->text()};
    for (int i = 1; i <= 3; ++i)
        if (e.find(item + "/Star" + std::to_string(i))->find_component<Image>()->color().a > 0.9f) ++b.lit;
    return b;
}

// One store lives through four runs, and time and fuel each keep their own maximum. The runs (21
// s, 41%), (10 s, 80%), (5 s, 10%) and (62 s, 50%) leave bests of 21/41, 21/80, 21/80 and 62/80.
TEST(BestResults, KeptAcrossRunsRaisedByBetterOnesNeverLoweredByWorseOnes) {
    Content c;
    Engine& e = c.engine;
    ProgressStore& store = e.store();
    std::string first = complete_level_one(e, "00 : 21", 0.404f);
    EXPECT_EQ(store.get(own_keys::best_time_left(1)), 21);
    // A gauge at 0.404 is 40.4%, which becomes 41.
    EXPECT_EQ(store.get(own_keys::best_fuel_left(1)), 41) << "fuel rounded up: a finish never reads 0";
    EXPECT_NE(first.find("00:21  41%"), std::string::npos) << first;
    EXPECT_NE(first.find("First finish"), std::string::npos) << first;

    std::string worse_time = complete_level_one(e, "00 : 10", 0.8f);
    EXPECT_EQ(store.get(own_keys::best_time_left(1)), 21) << "a slower run leaves the best time";
    EXPECT_EQ(store.get(own_keys::best_fuel_left(1)), 80) << "but its fuel was better";
    // The previous best is the pair as it stood before this run, although the store already holds
    // 80 by now.
    EXPECT_NE(worse_time.find("This run  00:10  80%\n此前最佳 Previous best  00:21  41%"), std::string::npos)
        << worse_time;
    // One improved value is enough: the fuel rose while the time fell short.
    EXPECT_NE(worse_time.find("New best"), std::string::npos);

    std::string worse = complete_level_one(e, "00 : 05", 0.1f);
    EXPECT_EQ(store.get(own_keys::best_time_left(1)), 21);
    EXPECT_EQ(store.get(own_keys::best_fuel_left(1)), 80);
    EXPECT_EQ(worse.find("New best"), std::string::npos) << worse;

    complete_level_one(e, "01 : 02", 0.5f);
    EXPECT_EQ(store.get(own_keys::best_time_left(1)), 62);
    EXPECT_EQ(store.get(own_keys::best_fuel_left(1)), 80);
}

// A store written by hand may hold a negative best: it reads as none, never as "00:-50".
TEST(BestResults, ANegativeStoredBestReadsAsZero) {
    Content c;
    Engine& e = c.engine;
    e.store().set(own_keys::best_time_left(1), -50);
    e.store().set(own_keys::best_fuel_left(1), 30);
    std::string shown = complete_level_one(e, "00 : 10", 0.2f);
    EXPECT_NE(shown.find("Previous best  00:00  30%"), std::string::npos) << shown;
    // A run with 10 s left replaces the stored -50.
    EXPECT_EQ(e.store().get(own_keys::best_time_left(1)), 10);
}

// The cases stand on both sides of a threshold: 19 and 20 s on level 1, 84 and 85 s on level 8.
// Low fuel costs no star, as 35 s with 7% still earns three. Zero time with zero fuel reads as not
// finished.
TEST(BestResults, LevelItemsShowTheBestWithStarsByTheLevelTablesThresholds) {
    Content c;
    Engine& e = c.engine;
    // Level 1 earns a second star at 20 s left and a third at 35 s.
    struct Case {
        int level;
        int time_left, fuel;
        const char* line;
        int stars;
    } cases[] = {{1, 19, 50, "最佳 Best 00:19 · 50%", 1},   {1, 20, 50, "最佳 Best 00:20 · 50%", 2},
                 {1, 35, 7, "最佳 Best 00:35 · 7%", 3},     {2, 0, 0, "未完成 Not finished", 0},
                 {8, 85, 100, "最佳 Best 01:25 · 100%", 3}, {8, 84, 100, "最佳 Best 01:24 · 100%", 2}};
    for (const auto& k : cases) {
        // The bests have to be stored before the scene opens; a later case overwrites what an
        // earlier one left for the same level.
        e.store().set(own_keys::best_time_left(k.level), k.time_left);
        e.store().set(own_keys::best_fuel_left(k.level), k.fuel);
        e.open_scene("LevelSelection_sir");
        e.run_frames(1);
        Badge b = badge_of(e, k.level);
        EXPECT_EQ(b.line, k.line) << "level " << k.level;
        EXPECT_EQ(b.lit, k.stars) << "level " << k.level << ", " << k.time_left << " s left";
    }
}

}  // namespace
}  // namespace sr::tests
