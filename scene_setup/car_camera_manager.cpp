#include "scene_setup/car_camera_manager.h"

#include "menus/store_keys.h"
#include "platform/store.h"

namespace sr {

void CarCameraManager::on_create() {
    camera = object().get_component<ChaseCamera>();
    if (store_get_int(store_key::car_no) == store_key::bus_car_no) isBig = true;
    camera->set_target(isBig ? bigCar : smallCar);
}

void CarCameraManager::describe(Describe<CarCameraManager>& d) {
    d.field("bigCar", &CarCameraManager::bigCar)
        .field("smallCar", &CarCameraManager::smallCar)
        .need(self().component<ChaseCamera>());
}

}  // namespace sr
