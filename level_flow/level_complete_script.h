#pragma once
// On a completion dialog: when it first shows, levels 2, 4 and 7 also ask for a rating, and
// completing the highest open level opens the next.
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class LevelCompleteScript : public Behaviour {
public:
    Ref<GameObject> RateUsDialig;  // the rate-us dialog

    // Runs once, before the first frame in which the dialog is active.
    void on_start() override;

    static void describe(Describe<LevelCompleteScript>& d);
};

}  // namespace sr
