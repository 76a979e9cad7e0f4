// The main view's camera: heading-up by default (the view turns with the vehicle, easing
// round after a turn), north-up when the setting or the C key says so.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/store/progress_store.h"
#include "frontend/input_mapper.h"
#include "game_rig.h"
#include "scene_helpers/own_keys.h"
#include "sdl_events.h"

namespace sr::tests {
namespace {

// The screen direction (y down) the bus's nose points, as a unit vector.
Point nose_on_screen(GameRig& game) {
    game.render();
    const WorldView& view = game.offscreen.frame().world().view();
    GameObject& bus = game.object("BigBus");
    Vec3 p = bus.position();
    Vec3 f = Quat::from_yaw(bus.rotation().yaw()).rotate({0, 0, 1});
    Point a = view.to_screen(p.x, p.z), b = view.to_screen(p.x + f.x, p.z + f.z);
    float len = std::hypot(b.x - a.x, b.y - a.y);
    return {(b.x - a.x) / len, (b.y - a.y) / len};
}

class CameraView : public ::testing::Test {
protected:
    GameRig game{{{"CarNo", 7}, {"LevelNo", 1}}};
    void SetUp() override {
        game.engine->open_scene("Zorv City");
        game.frames(30);
    }
    // The bus turned a quarter to its right in one go, as after a sharp corner.
    void turn_right_quarter() {
        GameObject& bus = game.object("BigBus");
        bus.set_rotation(Quat::from_yaw(bus.rotation().yaw() + 90.0f));
    }
};

TEST_F(CameraView, HeadingUpTurnsTheViewWithTheVehicleSmoothly) {
    Point before = nose_on_screen(game);
    EXPECT_NEAR(before.y, -1.0f, 0.02f) << "the nose points up the screen";
    turn_right_quarter();
    game.frames(1);
    Point just_after = nose_on_screen(game);
    EXPECT_GT(just_after.x, 0.7f) << "the view has not jumped: the nose points mostly right";
    game.frames(180);
    Point settled = nose_on_screen(game);
    EXPECT_NEAR(settled.x, 0.0f, 0.05f);
    EXPECT_NEAR(settled.y, -1.0f, 0.02f) << "after the turn the nose points up again";
}

TEST_F(CameraView, NorthUpKeepsTheWorldStillAndTheKeySwitchesBothWays) {
    game.engine->store().set(own_keys::north_up, 1);
    Vec3 f = Quat::from_yaw(game.object("BigBus").rotation().yaw()).rotate({0, 0, 1});
    Point nose = nose_on_screen(game);
    EXPECT_NEAR(nose.x, f.x, 0.02f);
    EXPECT_NEAR(nose.y, -f.z, 0.02f) << "north is up: the nose points as the bus heads";
    InputMapper input(*game.engine, nullptr);
    Letterbox box = Letterbox::fit(1280, 720);
    input.handle(key_event(SDLK_c, true), box, 1280, 720);
    input.handle(key_event(SDLK_c, false), box, 1280, 720);
    EXPECT_EQ(game.engine->store().get(own_keys::north_up), 0);
    EXPECT_NEAR(nose_on_screen(game).y, -1.0f, 0.02f) << "C turned heading-up back on";
    input.handle(key_event(SDLK_c, true), box, 1280, 720);
    EXPECT_EQ(game.engine->store().get(own_keys::north_up), 1);
}

}  // namespace
}  // namespace sr::tests
#endif
