// The way to the next target: planned over the real road graph from the vehicle's pose, drawn
// on the minimap, and pointed along by an arrow on the road while the target is off screen.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include "frontend/route_guide.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game_rig.h"

namespace sr::tests {
namespace {

const Color way_colour{0.2f, 0.85f, 1.0f, 1.0f};

class RouteGuide : public ::testing::Test {
protected:
    // Level 2 starts on road A heading north; its first stop lies 100 m up the same road.
    GameRig game{{{"CarNo", 7}, {"LevelNo", 2}, {"HintsSeen", 1}}};
    void SetUp() override {
        game.engine->open_scene("Zorv City");
        game.frames(5);
    }
    GameObject& bus() { return game.object("BigBus"); }
    void place(float x, float z, float yaw) {
        bus().set_rotation(Quat::from_yaw(yaw));
        bus().set_position({x, 0, z});
    }
    std::vector<roads::Point> way() { return way_to_next_target(*game.engine, bus()); }
};

TEST_F(RouteGuide, FirstSegmentRunsFromTheVehicleAlongItsHeadingAndTheWayEndsAtTheTarget) {
    struct Case {
        float x, z, yaw;
        float dx, dz;                 // the first segment's direction
    } cases[] = {{4, -140, 0, 0, 1},  // in the northbound lane: straight on
                 {4, -100, 0, 0, 1},
                 {-4, -100, 180, 0, -1}};  // heading south, away: no turning back on the road
    Vec3 stop = game.object("Levels/Level2/Targets").child(0)->position();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.z << " heading " << c.yaw);
        place(c.x, c.z, c.yaw);
        auto w = way();
        ASSERT_GE(w.size(), 2u);
        EXPECT_LT(std::hypot(w[0].x - c.x, w[0].z - c.z), 6.0f) << "starts at the vehicle";
        float len = std::hypot(w[1].x - w[0].x, w[1].z - w[0].z);
        ASSERT_GT(len, 0.0f);
        EXPECT_NEAR((w[1].x - w[0].x) / len, c.dx, 0.05f);
        EXPECT_NEAR((w[1].z - w[0].z) / len, c.dz, 0.05f);
        EXPECT_LT(std::hypot(w.back().x - stop.x, w.back().z - stop.z), 8.0f) << "ends at the stop";
    }
}

TEST_F(RouteGuide, AlongTheWayFindsThePointAheadAcrossCorners) {
    std::vector<roads::Point> way = {{0, 0}, {0, 10}, {20, 10}};
    struct Case {
        float ahead, x, z, dx, dz;
    } cases[] = {{0, 0, 0, 0, 1}, {4, 0, 4, 0, 1}, {10, 0, 10, 0, 1}, {15, 5, 10, 1, 0}, {99, 20, 10, 1, 0}};
    for (const auto& c : cases) {
        AlongWay a = along_way(way, c.ahead);
        EXPECT_NEAR(a.at.x, c.x, 1e-4f) << c.ahead;
        EXPECT_NEAR(a.at.z, c.z, 1e-4f) << c.ahead;
        EXPECT_NEAR(a.direction.x, c.dx, 1e-4f) << c.ahead;
        EXPECT_NEAR(a.direction.z, c.dz, 1e-4f) << c.ahead;
    }
}

TEST_F(RouteGuide, MinimapDrawsTheWayAndTheRoadArrowShowsOnlyWhileTheTargetIsOffScreen) {
    UiRect map = game.rect("Canvas/HUD/Minimap");
    UiRect road_ahead{560, 0, 800, 500};  // the view ahead of the vehicle, clear of the HUD
    game.frames(200);                     // the objective typed, then put away
    game.engine->click(game.engine->find("Canvas/BusMessage/Back/Ok"));
    game.frames(60);
    place(4, -140, 0);
    game.frames(2);
    game.render();
    EXPECT_GT(game.count(map, way_colour, 0.1f), 30) << "the way on the map";
    EXPECT_GT(game.count(road_ahead, way_colour, 0.1f), 200) << "the arrow on the road, target 100 m off";
    place(4, -60, 0);  // the stop's marker now in view
    game.frames(2);
    game.render();
    EXPECT_EQ(game.count(road_ahead, way_colour, 0.1f), 0) << "no arrow while the marker shows";
}

}  // namespace
}  // namespace sr::tests
#endif
