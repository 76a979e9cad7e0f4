#include "level_flow/health_controller.h"

namespace sr {

void HealthController::on_collision_enter(Collider& /*other*/) {
    // In float steps the 19th collision from full leaves the bar a hair below 0.05, where
    // the wear stops.
    if (HealthBar->fill_amount() > 0.05f) HealthBar->set_fill_amount(HealthBar->fill_amount() - amount);
}

void HealthController::describe(Describe<HealthController>& d) { d.field("HealthBar", &HealthController::HealthBar); }

}  // namespace sr
