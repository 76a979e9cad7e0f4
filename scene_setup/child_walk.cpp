/*
 * Sets ToWalk once at start and never clears it; speed 0.7 stretches one second to about 1.43.
 */
#include "scene_setup/child_walk.h"

namespace sr {

void childWalk::on_start() {
    anim = object().get_component<Animator>();
    anim->set_bool("ToWalk", true);
    anim->set_speed(0.7f);
}

void childWalk::describe(Describe<childWalk>& d) {
    d.need(self().component<Animator>()).need(self().parameter("ToWalk"));
}

}  // namespace sr
