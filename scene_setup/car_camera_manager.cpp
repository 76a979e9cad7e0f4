/*
 * Looks up the ChaseCamera on its own object once, at creation, and gives it bigCar as target if
 * the bus is chosen, smallCar otherwise.
 */
#include "scene_setup/car_camera_manager.h"

#include "menus/store_keys.h"

namespace sr {

void CarCameraManager::on_create() {
    camera = object().get_component<ChaseCamera>();
    if (store_key::bus_chosen()) isBig = true;
    camera->set_target(isBig ? bigCar : smallCar);
}

void CarCameraManager::describe(Describe<CarCameraManager>& d) {
    d.field("bigCar", &CarCameraManager::bigCar)
        .field("smallCar", &CarCameraManager::smallCar)
        .need(self().component<ChaseCamera>());
}

}  // namespace sr
