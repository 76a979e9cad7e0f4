/*
 * Answers the buttons of a main menu, each handler playing the click before it acts. The exit
 * dialogue can be opened by its button or by the back key; OnYes then quits and OnNo hides it
 * again.
 */
#include "menus/main_menu_controler.h"

#include "menus/main_camera_sound.h"
#include "platform/application.h"
#include "platform/scene_loading.h"

namespace sr {

void MainMenuControler::on_start() { keep_screen_awake(); }

// Held, not pressed: the dialogue comes back every frame the key stays down.
void MainMenuControler::on_update() {
    // Bypasses OnExit, so that a held key does not play the click on every frame.
    if (back_key_held()) Exit->set_active(true);
}

void MainMenuControler::OnButtonSound() { play_on_main_camera(audio); }

void MainMenuControler::OnExit() {
    OnButtonSound();
    Exit->set_active(true);
}

void MainMenuControler::OnYes() {
    OnButtonSound();
    quit_application();
}

void MainMenuControler::OnNo() {
    OnButtonSound();
    Exit->set_active(false);
}

void MainMenuControler::OnPlay() {
    OnButtonSound();
    // Loads at once and leaves Globe::nextSceneName alone; the scene is not the
    // "LevelSelection_sir" that MainMenuScript asks for.
    load_scene("LevelSelection");
}

void MainMenuControler::OnMoreApps() {
    OnButtonSound();
    open_url(more_apps_url);
}

void MainMenuControler::OnRateUs() {
    OnButtonSound();
    open_url(rate_us_url);
}

void MainMenuControler::describe(Describe<MainMenuControler>& d) {
    // The two page fields have no default in the class, so they stay empty unless the scene fills
    // them.
    d.field("audio", &MainMenuControler::audio)
        .field("Exit", &MainMenuControler::Exit)
        .field("more_apps_url", &MainMenuControler::more_apps_url)
        .field("rate_us_url", &MainMenuControler::rate_us_url)
        .method("OnButtonSound", &MainMenuControler::OnButtonSound)
        .method("OnExit", &MainMenuControler::OnExit)
        .method("OnYes", &MainMenuControler::OnYes)
        .method("OnNo", &MainMenuControler::OnNo)
        .method("OnPlay", &MainMenuControler::OnPlay)
        .method("OnMoreApps", &MainMenuControler::OnMoreApps)
        .method("OnRateUs", &MainMenuControler::OnRateUs);
}

}  // namespace sr
