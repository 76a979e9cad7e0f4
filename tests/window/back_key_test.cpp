// Escape is the phone's back key: in a level it pauses and resumes, on a finished level's
// dialog it does nothing, and on the main menu it opens the quit dialog.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "frontend/player_session.h"
#include "game_rig.h"
#include "menus/main_menu_controler.h"
#include "platform/timing.h"
#include "sdl_events.h"

namespace sr::tests {
namespace {

class BackKey : public ::testing::Test {
protected:
    GameRig game{{{"CarNo", 7}, {"LevelNo", 1}, {"UnlockLevels", 1}}};
    // Declared after the rig because it is built from the rig's engine, and so is destroyed before
    // it.
    PlayerSession session{*game.engine, nullptr};
    Letterbox box = Letterbox::fit(1280, 720);

    // An open advert stops the game's frames and takes the keys for itself, so none may appear
    // while these tests press Escape.
    void SetUp() override { game.engine->host().set_interstitials(InterstitialMode::None); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session.step(frame_ns);
    }
    // Press and release each get a frame of their own, so one call runs two frames and leaves the
    // key up, ready to count as a new press next time.
    void press(SDL_Keycode key) {
        session.handle(key_event(key, true), box, 1280, 720);
        frames(1);
        session.handle(key_event(key, false), box, 1280, 720);
        frames(1);
    }
    bool shown(const char* path) { return game.object(path).active_in_hierarchy(); }
    void open_level() {
        game.engine->open_scene("Zorv City");
        frames(60);
    }
};

TEST_F(BackKey, InALevelEscapePausesAndOnThePauseDialogResumes) {
    open_level();
    press(SDLK_ESCAPE);
    EXPECT_TRUE(shown("Canvas/PauseDialog"));
    // The dialog is checked two frames after the key went down, the stopped time only 70 frames
    // later, a little over a second at 60 a second. Resuming gets no such wait: time must run
    // again by the end of the press.
    frames(70);
    EXPECT_EQ(time_scale(), 0.0f);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(shown("Canvas/PauseDialog"));
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(BackKey, OnTheCompletionAndFailureDialogsEscapeAndPDoNothing) {
    struct Case {
        const char* method;
        const char* dialog;
    };
    for (const Case& c : {Case{"onComplete", "Canvas/CompleteDialog"}, Case{"LevelField", "Canvas/FailDialog"}}) {
        SCOPED_TRACE(c.method);
        // Opened afresh for each case, so the failure case does not start with the completion
        // dialog still up.
        open_level();
        game.engine->call_method(game.engine->find("BigBus/BusLevel"), "LevelManage", c.method);
        frames(1);
        ASSERT_TRUE(shown(c.dialog));
        // Both keys are tried on the same dialog, so it has to outlast Escape before P is pressed.
        for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_p}) {
            press(key);
            EXPECT_FALSE(shown("Canvas/PauseDialog")) << SDL_GetKeyName(key);
            EXPECT_TRUE(shown(c.dialog));
        }
    }
}

TEST_F(BackKey, OnTheMainMenuEscapeOpensTheQuitDialog) {
    game.engine->open_scene("Main_Menu");
    frames(10);
    const MainMenuControler& menu = *game.engine->find("MenuControler2")->get_component<MainMenuControler>();
    // Without this check, a dialog already open would let the test pass with the key doing
    // nothing.
    ASSERT_FALSE(menu.Exit->active_in_hierarchy());
    session.handle(key_event(SDLK_ESCAPE, true), box, 1280, 720);
    frames(1);
    EXPECT_TRUE(menu.Exit->active_in_hierarchy());
}

}  // namespace
}  // namespace sr::tests
#endif
