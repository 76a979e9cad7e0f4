#pragma once
// The gameplay scene's second, self-contained in-level controller: its dialogs are children
// of one container, found by name; it fails the level when its damage bar runs low. It shares
// nothing with the level manager but "LevelNo" and the time scale.
#include <string_view>

#include "platform/audio.h"
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class GameController : public Behaviour {
public:
    Ref<GameObject> Dialogs;       // children "Pause", "LevelFail", "LeveFail", "LevelComplete", "RateUs"
    Ref<GameObject> LoadingImage;  // shown while a scene loads
    AudioClip Buttonaudio;         // on the main camera's audio source
    Ref<Image> HealthBar;          // the damage bar it watches

    // At or below 0.05 the game freezes behind "LevelFail", every frame it stays there.
    void on_update() override;

    void OnButtonSound();
    void OnPause();
    void OnResume();
    void OnRestart();
    void OnHome();
    void OnNext();
    void OnRateUsDisable();
    void OnLevelComplete();
    void OnLevelFail();

    static void describe(Describe<GameController>& d);

private:
    // The direct child of Dialogs of that name; a scene without it is an error naming it.
    Ref<GameObject> dialog(std::string_view name) const;
};

}  // namespace sr
