/*
 * Polls the image's fill and turns the frame it reads zero into a single hand-over to LevelManage,
 * whose LevelField shows the failure dialog and schedules the freeze.
 */
#include "level_flow/anim_func.h"

#include "level_flow/level_manage.h"
#include "platform/animation.h"
#include "platform/timing.h"
#include "platform/ui.h"

namespace sr {

void AnimFunc::on_start() { lm = find_first_active<LevelManage>(); }

void AnimFunc::on_update() {
    if (game_object()->get_component<Image>()->fill_amount() == 0.0f) DialoguesOff();
}

void AnimFunc::DialoguesOff() {
    // Time runs again first, so the failure's own freeze comes 2 s later.
    set_time_scale(1.0f);
    lm = find_first_active<LevelManage>();
    NoVideoAvailableDialogue->set_active(false);
    RewardedVideoDialogue->set_active(false);
    lm->LevelField();
    game_object()->get_component<Animator>()->set_enabled(false);
    // Stops on_update from coming back here: the fill stays at 0 and LevelField has no guard, so
    // the failure would otherwise restart every frame.
    set_enabled(false);
}

void AnimFunc::describe(Describe<AnimFunc>& d) {
    d.field("NoVideoAvailableDialogue", &AnimFunc::NoVideoAvailableDialogue)
        .field("RewardedVideoDialogue", &AnimFunc::RewardedVideoDialogue)
        .method("DialoguesOff", &AnimFunc::DialoguesOff)
        .need(self().component<Image>())
        .need(self().component<Animator>());
}

}  // namespace sr
