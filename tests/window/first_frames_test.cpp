// What the window draws at each frame is that frame's work: a new screen is first drawn after
// its start hooks ran, and the frame that lets a load take over is seen before it does.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "frontend/player_session.h"
#include "game_rig.h"
#include "sdl_events.h"

namespace sr::tests {
namespace {

struct Drawn {
    std::string text;
    float fill = 0.0f;
};

// From the main menu's Play to the level selection, as the window draws it: the loading
// screen's text and bar at each drawing, and the first picture of the level selection.
class FirstFrames : public ::testing::Test {
protected:
    GameRig game{{{"UnlockLevels", 2}}};
    PlayerSession session{*game.engine, nullptr};
    std::vector<Drawn> loading;
    bool selection_drawn = false;

    void SetUp() override {
        game.engine->open_scene("Main_Menu");
        session.step(frame_ns);
        Letterbox box = Letterbox::fit(1280, 720);
        SDL_FRect play = box.to_window(game.rect("Canvas/PlayButton"));
        session.handle(mouse_event(SDL_MOUSEBUTTONDOWN, play.x + play.w / 2, play.y + play.h / 2), box, 1280, 720);
        session.handle(mouse_event(SDL_MOUSEBUTTONUP, play.x + play.w / 2, play.y + play.h / 2), box, 1280, 720);
        for (int i = 0; i < 60 * 10 && !selection_drawn; ++i) session.step(frame_ns, [&] { show(); });
        ASSERT_TRUE(selection_drawn);
    }

    void show() {
        const std::string scene = game.engine->active_scene_name();
        if (scene == "Loading") {
            loading.push_back({game.object("Canvas/LoadingText").find_component<TextImpl>()->text(),
                               game.object("Canvas/ProgressBar").find_component<ImageImpl>()->fill_amount()});
        } else if (scene == "LevelSelection_sir" && !selection_drawn) {
            selection_drawn = true;
            game.render();
        }
    }

    // Whether the picture shows the lock over the item (the spot of the lock's body).
    bool lock_drawn(int level) {
        std::string item = "Canvas/Items/Level" + std::to_string(level);
        UiRect lock = game.rect(item + "/Lock");
        Color lock_color = game.object(item + "/Lock").find_component<ImageImpl>()->color();
        return near(game.at(lock.x + lock.w / 2, lock.y + lock.h * 0.8f), lock_color);
    }
};

TEST_F(FirstFrames, TheLoadingScreenDrawsOnePercentFirstAndOkOnItsHundredthFrame) {
    ASSERT_EQ(loading.size(), 100u);
    EXPECT_EQ(loading.front().text, "1%");
    EXPECT_FLOAT_EQ(loading.front().fill, 0.01f);
    EXPECT_EQ(loading[98].text, "99%");
    EXPECT_EQ(loading.back().text, "OK");
    EXPECT_FLOAT_EQ(loading.back().fill, 1.0f);
}

TEST_F(FirstFrames, TheFirstPictureOfASelectionScreenShowsOnlyTheClosedItemsLocked) {
    EXPECT_FALSE(lock_drawn(1));
    EXPECT_FALSE(lock_drawn(2));
    EXPECT_TRUE(lock_drawn(3));
    EXPECT_TRUE(lock_drawn(8));
}

}  // namespace
}  // namespace sr::tests
#endif
