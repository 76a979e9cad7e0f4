#pragma once
// The pause menu's buttons: each press goes to the level manager of the chosen vehicle's
// mode (bus or car), then asks for an interstitial.
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class LevelManage;

class PauseButton : public Behaviour {
public:
    Ref<GameObject> BusLevel;  // carries the bus mode's LevelManage
    Ref<GameObject> CarLevel;  // carries the car mode's LevelManage

    void Pause();
    void Resume();
    void MainMenu();
    void Restart();
    void Next();

    static void describe(Describe<PauseButton>& d);

private:
    // The level manager of the stored vehicle's mode, read at each press.
    LevelManage& level_manager() const;
};

}  // namespace sr
