#pragma once
// Starts a child figure walking, a little slower than the animation was made.
#include "platform/animation.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class childWalk : public Behaviour {
public:
    void on_start() override;

    static void describe(Describe<childWalk>& d);

private:
    Ref<Animator> anim;
};

}  // namespace sr
