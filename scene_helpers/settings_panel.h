#pragma once
// The settings dialog, opened from the main menu and the pause dialog: music, sounds, the
// camera, the control scheme a level starts with and the interstitial adverts, each a button
// that steps its setting on and shows where it stands. Settings live in the store under our
// own keys; the window reads them every frame.
#include <string>

#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class SettingsPanel : public Behaviour {
public:
    Ref<GameObject> Panel;
    Ref<Text> MusicCaption, SoundsCaption, CameraCaption, ControlsCaption, AdvertsCaption;

    void Open();
    void Close();
    void ToggleMusic();
    void ToggleSounds();
    void ToggleCamera();
    void NextControls();
    void ToggleAdverts();

    static void describe(Describe<SettingsPanel>& d);

private:
    void show();
};

// Starts each level on the control scheme the settings name, by pressing the level's own
// scheme button as often as the player would (so its icons and cycle agree).
class StartingControls : public Behaviour {
public:
    Ref<GameObject> ChangeButton;  // carries the behaviour the scheme button calls
    std::string ChangeClass;
    std::string ChangeMethod;

    void on_update() override;

    static void describe(Describe<StartingControls>& d);
};

}  // namespace sr
