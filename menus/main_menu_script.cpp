/*
 * Runs the main menu mostly in two steps: a press gives sound and picture at once, and a delayed
 * method does the work a second later. Play leads to the loading screen; exit leads to a dialogue
 * that Yes, No or Close_button answers. The music goes off when play or exit is pressed and comes
 * back when the dialogue is dismissed. The strings given to invoke() match method names registered
 * in describe(), so a renaming must change both.
 */
#include "menus/main_menu_script.h"

#include "ads/android_tool.h"
#include "menus/globe.h"
#include "platform/animation.h"
#include "platform/application.h"
#include "platform/scene_loading.h"
#include "platform/timing.h"

namespace sr {

void MainMenuScript::on_start() {
    // Coming back from a paused level leaves the time scale at 0, which would hold every delay.
    set_time_scale(1.0f);
    invoke("AnimWait", 6.0f);
}

// Uses this object's own audio source, while music() switches the one on MainCam.
void MainMenuScript::click() { object().get_component<AudioSource>()->play_one_shot(buttonsound); }

void MainMenuScript::music(bool on) { MainCam->get_component<AudioSource>()->set_enabled(on); }

void MainMenuScript::AnimWait() { PlayAnim->get_component<Animation>()->play("PlayScaleAnim"); }

void MainMenuScript::onPlay() {
    click();
    music(false);
    // Shown straight away, so the press has a visible answer during the second before DelayPlay.
    Load_Image->set_active(true);
    invoke("DelayPlay", 1.0f);
}

void MainMenuScript::DelayPlay() {
    // Must be set before "Loading" opens, because AsyncLoadScene reads the name as it starts.
    Globe::nextSceneName = "LevelSelection_sir";
    load_scene("Loading");
    AndroidTool::single().InsertFunc();
}

void MainMenuScript::onExit() {
    music(false);
    click();
    Exit->get_component<Animation>()->play("End");
    invoke("ExitDelay", 1.0f);
}

void MainMenuScript::ExitDelay() {
    object().get_component<AudioSource>()->play_one_shot(Pausesound);
    // Rate_us is the exit dialogue; Rateus, without the underscore, is the object that onRateus
    // animates.
    Rate_us->set_active(true);
}

void MainMenuScript::Yes() {
    click();
    ExitYes->get_component<Animation>()->play("ExitYesAnim");
    // Gives the animation a second before the application quits.
    invoke("YesDelay", 1.0f);
}

void MainMenuScript::YesDelay() { quit_application(); }

void MainMenuScript::No() {
    click();
    ExitNo->get_component<Animation>()->play("ExitNoAnim");
    invoke("NoDelay", 1.0f);
}

void MainMenuScript::NoDelay() {
    Rate_us->set_active(false);
    music(true);
}

// Ends in the same state as No, but immediately, with no animation or delay.
void MainMenuScript::Close_button() {
    music(true);
    click();
    Rate_us->set_active(false);
}

void MainMenuScript::onRateus() {
    click();
    Rateus->get_component<Animation>()->play("RateUsScale");
}

void MainMenuScript::onMoreApp() {
    click();
    Moreapp->get_component<Animation>()->play("MoreAppScale");
}

void MainMenuScript::describe(Describe<MainMenuScript>& d) {
    // The needs at the end name the audio sources and animation clips that the handlers use
    // without a check, so a clip renamed in a handler must be renamed there too.
    d.field("Rate_us", &MainMenuScript::Rate_us)
        .field("Load_Image", &MainMenuScript::Load_Image)
        .field("Exit", &MainMenuScript::Exit)
        .field("ExitNo", &MainMenuScript::ExitNo)
        .field("ExitYes", &MainMenuScript::ExitYes)
        .field("Rateus", &MainMenuScript::Rateus)
        .field("Moreapp", &MainMenuScript::Moreapp)
        .field("PlayAnim", &MainMenuScript::PlayAnim)
        .field("buttonsound", &MainMenuScript::buttonsound)
        .field("MainCam", &MainMenuScript::MainCam)
        .field("Pausesound", &MainMenuScript::Pausesound)
        .method("AnimWait", &MainMenuScript::AnimWait)
        .method("onPlay", &MainMenuScript::onPlay)
        .method("DelayPlay", &MainMenuScript::DelayPlay)
        .method("onExit", &MainMenuScript::onExit)
        .method("ExitDelay", &MainMenuScript::ExitDelay)
        .method("Yes", &MainMenuScript::Yes)
        .method("YesDelay", &MainMenuScript::YesDelay)
        .method("No", &MainMenuScript::No)
        .method("NoDelay", &MainMenuScript::NoDelay)
        .method("Close_button", &MainMenuScript::Close_button)
        .method("onRateus", &MainMenuScript::onRateus)
        .method("onMoreApp", &MainMenuScript::onMoreApp)
        .need(self().component<AudioSource>())
        .need(field("MainCam").component<AudioSource>())
        .need(field("Exit").clip("End"))
        .need(field("ExitNo").clip("ExitNoAnim"))
        .need(field("ExitYes").clip("ExitYesAnim"))
        .need(field("Rateus").clip("RateUsScale"))
        .need(field("Moreapp").clip("MoreAppScale"))
        .need(field("PlayAnim").clip("PlayScaleAnim"));
}

}  // namespace sr
