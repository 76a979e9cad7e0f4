/*
 * Drives the in-level dialogs by switching children of one container on and off and by setting the
 * global time scale. Pausing or a worn-out bar sets the scale to 0; resuming, restarting, going
 * home or moving on sets it back to 1. The scene changes also put up the loading image before they
 * ask for the load, and the level number passes to the next scene through the store.
 */
#include "level_flow/game_controller.h"

#include <string>

#include "menus/main_camera_sound.h"
#include "menus/store_keys.h"
#include "platform/application.h"
#include "platform/scene_loading.h"
#include "platform/store.h"
#include "platform/timing.h"

namespace sr {
namespace {

// This controller's own scene names, led to the real scenes by aliases.
constexpr std::string_view gameplay_scene = "GamePlay";
constexpr std::string_view main_menu_scene = "MainMenu";

}  // namespace

// Looked up before anything else is done, so a missing child leaves nothing half-done.
Ref<GameObject> GameController::dialog(std::string_view name) const {
    Ref<GameObject> child = Dialogs->find_child(name);
    if (!child)
        raise_error("GameController on '" + object().path() + "': Dialogs '" + Dialogs->path() +
                    "' has no child named \"" + std::string(name) + "\"");
    return child;
}

void GameController::on_update() {
    // Tied to HealthController, which stops wearing the bar at this same 0.05. With 0.04 here, a
    // bar worn down from full would rest at about 0.05 and the level would not fail.
    if (HealthBar->fill_amount() <= 0.05f) {
        const Ref<GameObject> fail = dialog("LevelFail");
        set_time_scale(0.0f);
        fail->set_active(true);
    }
}

void GameController::OnButtonSound() { play_on_main_camera(Buttonaudio); }

void GameController::OnPause() {
    const Ref<GameObject> pause = dialog("Pause");
    OnButtonSound();
    set_time_scale(0.0f);
    pause->set_active(true);
}

void GameController::OnResume() {
    const Ref<GameObject> pause = dialog("Pause");
    OnButtonSound();
    set_time_scale(1.0f);
    pause->set_active(false);
}

void GameController::OnRestart() {
    OnButtonSound();
    // The time scale outlives a scene load, and this class has no start-up step that resets it, so
    // a restart from a paused game would begin frozen.
    set_time_scale(1.0f);
    LoadingImage->set_active(true);
    load_scene(gameplay_scene);
}

void GameController::OnHome() {
    OnButtonSound();
    set_time_scale(1.0f);
    LoadingImage->set_active(true);
    load_scene(main_menu_scene);
}

void GameController::OnNext() {
    OnButtonSound();
    set_time_scale(1.0f);
    LoadingImage->set_active(true);
    // This controller counts to 10 before it wraps, unlike the level manager's 8.
    const std::int32_t level = store_get_int(store_key::level_no);
    // Stored 9 gives 10, and 10 or more gives 1, so the addition cannot overflow. Written before
    // the load because LevelManage reads the number at creation.
    store_set_int(store_key::level_no, level <= 9 ? level + 1 : 1);
    load_scene(gameplay_scene);
}

void GameController::OnRateUsDisable() {
    const Ref<GameObject> rate_us = dialog("RateUs");
    OnButtonSound();
    rate_us->set_active(false);
}

void GameController::OnLevelComplete() { dialog("LevelComplete")->set_active(true); }

void GameController::OnLevelFail() { dialog("LeveFail")->set_active(true); }

void GameController::describe(Describe<GameController>& d) {
    // The dialogs' child names are not declared here, so a missing one surfaces only when dialog()
    // first looks for it.
    d.field("Dialogs", &GameController::Dialogs)
        .field("LoadingImage", &GameController::LoadingImage)
        .field("Buttonaudio", &GameController::Buttonaudio)
        .field("HealthBar", &GameController::HealthBar)
        .method("OnButtonSound", &GameController::OnButtonSound)
        .method("OnPause", &GameController::OnPause)
        .method("OnResume", &GameController::OnResume)
        .method("OnRestart", &GameController::OnRestart)
        .method("OnHome", &GameController::OnHome)
        .method("OnNext", &GameController::OnNext)
        .method("OnRateUsDisable", &GameController::OnRateUsDisable)
        .method("OnLevelComplete", &GameController::OnLevelComplete)
        .method("OnLevelFail", &GameController::OnLevelFail);
}

}  // namespace sr
