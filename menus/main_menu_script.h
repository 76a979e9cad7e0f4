#pragma once
// The main menu of the game, scene "Main_Menu": play through the loading screen to the
// level-selection screen, exit behind a confirmation dialogue, and two buttons that only animate.
#include "platform/audio.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class MainMenuScript : public Behaviour {
public:
    Ref<GameObject> Rate_us;     // the exit dialogue
    Ref<GameObject> Load_Image;  // shown when play is pressed
    Ref<GameObject> Exit;        // plays "End"
    Ref<GameObject> ExitNo;      // plays "ExitNoAnim"
    Ref<GameObject> ExitYes;     // plays "ExitYesAnim"
    Ref<GameObject> Rateus;      // plays "RateUsScale"
    Ref<GameObject> Moreapp;     // plays "MoreAppScale"
    Ref<GameObject> PlayAnim;    // plays "PlayScaleAnim"
    AudioClip buttonsound;
    Ref<GameObject> MainCam;  // its audio source plays the menu music
    AudioClip Pausesound;     // played as the exit dialogue opens

    void on_start() override;

    void AnimWait();
    void onPlay();
    void DelayPlay();
    void onExit();
    void ExitDelay();
    void Yes();
    void YesDelay();
    void No();
    void NoDelay();
    void Close_button();
    void onRateus();
    void onMoreApp();

    static void describe(Describe<MainMenuScript>& d);

private:
    void click();
    void music(bool on);
};

}  // namespace sr
