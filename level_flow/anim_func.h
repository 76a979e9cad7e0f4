#pragma once
// On the revive offer's countdown image: when the scene's animation has drained the image to
// empty, the offer closes and the level fails.
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class LevelManage;

class AnimFunc : public Behaviour {
public:
    Ref<GameObject> NoVideoAvailableDialogue;
    Ref<GameObject> RewardedVideoDialogue;

    void on_start() override;
    // Watches its own image's fill, also at time scale 0.
    void on_update() override;
    // Lets time run, closes both video dialogues, fails the level and stops watching.
    void DialoguesOff();

    static void describe(Describe<AnimFunc>& d);

private:
    Ref<LevelManage> lm;
};

}  // namespace sr
