#include "scene_helpers/speedometer.h"

#include <cmath>

namespace sr {

namespace {
// Faster than any vehicle drives: a move this quick is the logic placing the vehicle.
constexpr float placed_speed = 60.0f;
// The engine's fixed step: physics moves the vehicle once per 0.02 s of game time.
constexpr float fixed_step = 0.02f;
}  // namespace

std::string Speedometer::reading(float metres_per_second) {
    return std::to_string(std::lround(std::abs(metres_per_second) * 3.6f)) + " 公里/时 km/h";
}

void Speedometer::on_fixed_update() {
    Ref<GameObject> vehicle = BigBus && BigBus->active_in_hierarchy() ? BigBus : SmallCar;
    if (!vehicle || !vehicle->active_in_hierarchy()) return;
    Vec3 now = vehicle->position();
    if (vehicle == measured_) {
        float speed = std::hypot(now.x - last_.x, now.z - last_.z) / fixed_step;
        // The text is made only when the shown number changes: a steady drive allocates nothing.
        long kmh = std::lround(speed * 3.6f);
        if (speed < placed_speed && kmh != shown_kmh_) {
            shown_kmh_ = kmh;
            Readout->set_text(reading(speed));
        }
    }
    measured_ = vehicle;
    last_ = now;
}

void Speedometer::describe(Describe<Speedometer>& d) {
    d.field("BigBus", &Speedometer::BigBus)
        .field("SmallCar", &Speedometer::SmallCar)
        .field("Readout", &Speedometer::Readout);
}

}  // namespace sr
