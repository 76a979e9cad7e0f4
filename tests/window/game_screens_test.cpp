// Offscreen frames of the game's own scenes, probed where a drawing fault would show: the
// menus' buttons and locks, the objective typed in Chinese, the bus under the chase camera,
// the inside of the bus at a stop, and the pause dialog with its key help.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include "engine/components.h"
#include "game_rig.h"

namespace sr::tests {
namespace {

const Color white{1, 1, 1, 1};

Color image_color(GameRig& game, const std::string& path) {
    return game.object(path).find_component<ImageImpl>()->color();
}

TEST(GameScreens, MainMenuShowsItsButtonsWithCaptions) {
    GameRig game;
    game.engine->open_scene("Main_Menu");
    game.frames(60);
    game.render();
    UiRect play = game.rect("Canvas/PlayButton");
    EXPECT_TRUE(near(game.at(play.x + play.w * 0.1f, play.y + play.h / 2), image_color(game, "Canvas/PlayButton")));
    EXPECT_TRUE(near(game.at(100, 300), image_color(game, "Canvas/Background")));
    // The caption is drawn over the button, not under it.
    EXPECT_GT(game.count(play, game.object("Canvas/PlayButton/Caption").find_component<TextImpl>()->color(), 0.15f),
              50);
}

TEST(GameScreens, LevelSelectionShowsLocksOnTheClosedLevelsOnly) {
    GameRig game({{"UnlockLevels", 2}});
    game.engine->open_scene("LevelSelection_sir");
    game.frames(10);
    game.render();
    for (int level : {1, 2, 3, 8}) {
        SCOPED_TRACE(level);
        std::string item = "Canvas/Items/Level" + std::to_string(level);
        bool locked = level > 2;
        ASSERT_EQ(game.object(item + "/Lock").active_in_hierarchy(), locked);
        UiRect lock = game.rect(item + "/Lock");
        // The lock's body sits in the lower half of its box; without the lock that spot
        // shows the item, tinted as the screen tints it.
        Color body = game.at(lock.x + lock.w / 2, lock.y + lock.h * 0.8f);
        EXPECT_EQ(near(body, image_color(game, item + "/Lock")), locked);
        UiRect r = game.rect(item);
        EXPECT_TRUE(near(game.at(r.x + r.w / 2, r.y + 20), image_color(game, item)));
    }
}

class LevelFour : public ::testing::Test {
protected:
    GameRig game{{{"CarNo", 7}, {"LevelNo", 4}, {"SkyNo", 1}, {"UnlockLevels", 4}, {"WeatherNo", 1}}};
    const std::string message = "Canvas/BusMessage/Back/Text";
    const std::string objective = "从公共汽车站接孩子，给油箱加油，然后把他们送到学校";

    void SetUp() override {
        game.engine->open_scene("Zorv City");
        // The objective is typed letter by letter; wait until all of it stands.
        game.engine->run_until([&] { return game.object(message).find_component<TextImpl>()->text() == objective; },
                               30);
    }
    void dismiss_message() {
        game.engine->click(game.object("Canvas/BusMessage/Back/Ok").ref());
        game.frames(60);
    }
    int bus_pixels_at_centre() {
        Color bus = game.object("BigBus").find_component<Renderer>()->color;
        return game.count(UiRect{900, 560, 120, 60}, bus);
    }
};

TEST_F(LevelFour, ObjectiveIsTypedInChineseInsideTheMessageBox) {
    game.render();
    ASSERT_EQ(game.object(message).find_component<TextImpl>()->text(), objective);
    UiRect text = game.rect(message);
    EXPECT_GT(game.count(text, white, 0.15f), 400);
    // The box's panel stands behind the text.
    UiRect back = game.rect("Canvas/BusMessage/Back");
    EXPECT_TRUE(near(game.at(back.x + back.w / 2, back.y + back.h - 20), image_color(game, "Canvas/BusMessage/Back")));
}

TEST_F(LevelFour, ChaseCameraKeepsTheBusInTheMiddle) {
    dismiss_message();
    game.render();
    EXPECT_GT(bus_pixels_at_centre(), 500);
}

TEST_F(LevelFour, InsideAStopTheInternalCameraShowsTheSeats) {
    dismiss_message();
    game.object("BigBus").set_position(game.object("Levels/Level4/Zones/Stop0").position());
    game.frames(90);
    ASSERT_TRUE(game.object("BigBus/InternalCamera").active_in_hierarchy());
    game.render();
    Color seat{0.25f, 0.38f, 0.62f, 1};
    EXPECT_GT(game.count(UiRect{0, 0, 1920, 700}, seat), 5000);
    EXPECT_LT(bus_pixels_at_centre(), 100);
}

TEST_F(LevelFour, PauseDialogOpensWithTheKeyHelp) {
    dismiss_message();
    game.engine->click(game.object("Canvas/HUD/PauseButton").ref());
    game.frames(90);
    ASSERT_TRUE(game.object("Canvas/PauseDialog").active_in_hierarchy());
    game.render();
    UiRect panel = game.rect("Canvas/PauseDialog");
    EXPECT_TRUE(near(game.at(panel.x + 30, panel.y + panel.h / 2), image_color(game, "Canvas/PauseDialog")));
    EXPECT_GT(game.count(UiRect{0, 1010, 1920, 60}, white, 0.15f), 300);
}

TEST_F(LevelFour, OnScreenControlsShowTheArrowsOrTheWheelOfTheSchemeInUse) {
    dismiss_message();
    // The wheel's rim and the arrows are drawn in white; what lies behind them stays the same
    // between the two pictures, so a control shown in one and hidden in the other adds white.
    auto white_in = [&](const std::string& path) { return game.count(game.rect(path), white, 0.2f); };
    game.render();
    int wheel_arrows = white_in("Canvas/Controls/SteeringWheel");
    int left_arrows = white_in("Canvas/Controls/LeftMove");
    // Two presses of the control button: tilt, then the steering wheel.
    for (int press = 0; press < 2; ++press) {
        game.engine->click(game.object("Canvas/HUD/ControlButton").ref());
        game.frames(1);
    }
    game.render();
    EXPECT_GT(white_in("Canvas/Controls/SteeringWheel"), wheel_arrows + 200);
    EXPECT_LT(white_in("Canvas/Controls/LeftMove"), left_arrows - 200);
}

}  // namespace
}  // namespace sr::tests
#endif
