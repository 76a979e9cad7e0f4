#include "scene_setup/car_change.h"

#include "menus/store_keys.h"
#include "platform/math.h"
#include "platform/store.h"

namespace sr {

void CarChange::on_create() {
    ChoseCar = store_get_int(store_key::car_no);
    if (ChoseCar != 2) return;
    object().get_component<MeshFilter>()->set_mesh(SmallCar1);
    // Taken as quaternion components, not angles: a half-turn about (1, 0, 1), which the
    // swapped mesh was modelled for.
    object().set_rotation(Quat{-180.0f, 0.0f, -180.0f, 0.0f}.normalized());
}

void CarChange::describe(Describe<CarChange>& d) {
    d.field("SmallCar1", &CarChange::SmallCar1).need(self().component<MeshFilter>());
}

}  // namespace sr
