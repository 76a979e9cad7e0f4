// The menus played by taps alone, as a person plays them in the window: from the main menu
// through the loading screen and the four selection screens into the level, closing the
// adverts that come up and watching a video to open a locked vehicle.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/store/progress_store.h"
#include "frontend/advert_overlay.h"
#include "frontend/player_session.h"
#include "game_rig.h"

namespace sr::tests {
namespace {

constexpr std::int64_t frame_ns = 16'666'667;

class MenuFlow : public ::testing::Test {
protected:
    GameRig game;
    PlayerSession session{*game.engine, nullptr};
    Letterbox box = Letterbox::fit(1280, 720);

    void frames(int n) {
        for (int i = 0; i < n; ++i) session.step(frame_ns);
    }
    void tap_window(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
        session.handle(e, box, 1280, 720);
        e.type = SDL_MOUSEBUTTONUP;
        session.handle(e, box, 1280, 720);
    }
    // Closes an interstitial that stands in the way, as a player would.
    void close_adverts() {
        if (game.engine->host().overlay() != DesktopHost::Overlay::Interstitial) return;
        SDL_FRect close = box.to_window(AdvertOverlay::close_button);
        tap_window(close.x + close.w / 2, close.y + close.h / 2);
    }
    void wait_for_scene(const std::string& name) {
        for (int i = 0; i < 60 * 20 && game.engine->active_scene_name() != name; ++i) {
            close_adverts();
            frames(1);
        }
        ASSERT_EQ(game.engine->active_scene_name(), name);
        frames(30);
        close_adverts();
    }
    // Taps the middle of the button's picture.
    void tap(const std::string& path) {
        ASSERT_TRUE(game.object(path).active_in_hierarchy()) << path;
        SDL_FRect r = box.to_window(game.rect(path));
        tap_window(r.x + r.w / 2, r.y + r.h / 2);
        frames(1);
    }
};

TEST_F(MenuFlow, FromTheMainMenuIntoTheLevelByTapsAlone) {
    game.engine->open_scene("Main_Menu");
    frames(60);
    tap("Canvas/PlayButton");
    ASSERT_NO_FATAL_FAILURE(wait_for_scene("LevelSelection_sir"));
    tap("Canvas/Items/Level1");
    ASSERT_NO_FATAL_FAILURE(wait_for_scene("CarSelect"));
    // The second taxi is locked: a watched video opens it.
    ASSERT_TRUE(game.object("Canvas/Items/Taxi2/Lock").active_in_hierarchy());
    tap("Canvas/UnlockButton");
    ASSERT_EQ(game.engine->host().overlay(), DesktopHost::Overlay::RewardedVideo);
    frames(5 * 60 + 10);
    ASSERT_NO_FATAL_FAILURE(wait_for_scene("CarSelect"));
    ASSERT_FALSE(game.object("Canvas/Items/Taxi2/Lock").active_in_hierarchy());
    tap("Canvas/Items/Taxi2");
    ASSERT_NO_FATAL_FAILURE(wait_for_scene("SkySelect"));
    tap("Canvas/Items/Day");
    ASSERT_NO_FATAL_FAILURE(wait_for_scene("WeatherSelect"));
    tap("Canvas/Items/Dry");
    ASSERT_NO_FATAL_FAILURE(wait_for_scene("Zorv City"));
    EXPECT_EQ(game.engine->store().get("LevelNo"), 1);
    EXPECT_EQ(game.engine->store().get("CarNo"), 2);
    EXPECT_EQ(game.engine->store().get("UnlockCars"), 2);
}

}  // namespace
}  // namespace sr::tests
#endif
