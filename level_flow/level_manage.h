#pragma once
// The level manager of the gameplay scene: sets up the stored level (objective typed into the
// message box, vehicle on the start point, level object on), ends a level by failure or
// completion, and runs the pause menu's operations. The scene has one for the bus and one for
// the car; only the chosen mode's is active.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/timing.h"
#include "platform/ui.h"

namespace sr {

class SoundManager;
class Image_Timer;

class LevelManage : public Behaviour {
public:
    std::vector<Ref<GameObject>> Levels;             // element n-1: level n's object
    std::vector<Ref<GameObject>> Level_start_point;  // element n-1: level n's start point
    Ref<GameObject> Bus;                             // the vehicle of this manager's mode
    Ref<GameObject> UI_Hide;                         // on while a pause or end screen is up
    Ref<GameObject> Level_Complete_Dialogbox;
    Ref<GameObject> Level_Complete_Image;  // backdrop of the failure and pause dialogs
    Ref<GameObject> ZorvCamera;            // carries the chase camera
    Ref<GameObject> Pause_Dialouge_Box;
    AudioClip LevelCompleteSound;
    AudioClip LevelFieldSound;
    AudioClip Pausesound;
    AudioClip Buttonsound;
    AudioClip typeWriter;  // one click per typed character
    Ref<Text> messageText;
    Ref<GameObject> Level_Field;   // the failure dialog
    Ref<GameObject> Message_box;   // its audio source plays the clicks
    Ref<GameObject> Message_Back;  // animation player with "BackAnim"
    Ref<GameObject> Level_strt_UIMask;
    Ref<GameObject> SoundManagerObject;

private:
    Ref<SoundManager> sm;

public:
    std::int32_t uservalue = 0;  // the level number read at creation

private:
    Ref<Image_Timer> tm;

public:
    // Level set-up from the stored level number.
    void on_create() override;
    // Finds the sound switch and the fuel gauge and lets time run (a reload from a paused
    // state starts at time scale 0).
    void on_start() override;

    // Show the message box and type that level's objective.
    void Level1_Message();
    void Level2_Message();
    void Level3_Message();
    void Level4_Message();
    void Level5_Message();
    void Level6_Message();
    void Level7_Message();
    void Level8_Message();
    // The typewriter: one character every 0.1 s of real time, appended to messageText.
    Routine WriteObjectiveText(std::string objectiveText);
    // The message box's confirm button.
    void Message_ok();
    void ObjectiveDelay();

    // The level has failed; the game freezes 2 s later.
    void LevelField();
    void FieldDelay();
    // The level has been completed: the next level opens, and the countdown stops.
    void onComplete();

    // The pause menu.
    void Pause();
    void PauseDelay();
    void Resume();
    void SoundDelay();
    void Restart();
    void MainMenu();
    void Next();

    static void describe(Describe<LevelManage>& d);

private:
    // Box and mask on, then the typewriter starts on the text.
    void show_objective(std::string_view text);
    void show_level_objective(int number);
};

}  // namespace sr
