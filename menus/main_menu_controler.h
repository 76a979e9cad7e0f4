#pragma once
// A second, simpler main-menu controller: the device's back key, the two store pages, and a
// play button that opens "LevelSelection" directly.
#include <string>

#include "platform/audio.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class MainMenuControler : public Behaviour {
public:
    AudioClip audio;       // click sound, on the main camera's audio source
    Ref<GameObject> Exit;  // the exit dialogue
    // The store pages, settings of the game (content/settings.json, same keys) that the
    // scene hands to the menu.
    std::string more_apps_url;
    std::string rate_us_url;

    void on_start() override;
    void on_update() override;

    void OnButtonSound();
    void OnExit();
    void OnYes();
    void OnNo();
    void OnPlay();
    void OnMoreApps();
    void OnRateUs();

    static void describe(Describe<MainMenuControler>& d);
};

}  // namespace sr
