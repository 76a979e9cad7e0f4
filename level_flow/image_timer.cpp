#include "level_flow/image_timer.h"

#include "level_flow/level_manage.h"
#include "platform/physics.h"

namespace sr {

void Image_Timer::on_start() {
    lm = find_first_active<LevelManage>();
    timebar = false;
}

void Image_Timer::on_update() {
    // Per frame, also at time scale 0: only the timebar flag stops the drain.
    if (!timebar) Fuel_empty();
}

void Image_Timer::Fuel_empty() {
    Fuel_Filler->set_fill_amount(Fuel_Filler->fill_amount() - 0.00005f);
    // Exactly 0 is reached because the image clamps every write.
    if (Fuel_Filler->fill_amount() == 0.0f) {
        lm->LevelField();
        timebar = true;
    }
}

void Image_Timer::Refill_Collider_False(Ref<GameObject> col) { colli = col; }

void Image_Timer::Fuel_filler(Ref<GameObject> Car) {
    Fuel_Filler->set_fill_amount(Fuel_Filler->fill_amount() + 0.001f);
    if (Fuel_Filler->fill_amount() == 1.0f) {
        colli->set_active(false);
        Car->get_component<RigidBody>()->set_kinematic(false);
        timebar = false;
    }
}

void Image_Timer::describe(Describe<Image_Timer>& d) {
    d.field("Fuel_Filler", &Image_Timer::Fuel_Filler)
        .field("timebar", &Image_Timer::timebar)
        .optional("timebar")  // cleared before the first frame whatever the scene says
        .method("Fuel_empty", &Image_Timer::Fuel_empty);
}

}  // namespace sr
