/*
 * Reads the stored vehicle number once, at creation, and switches the separate bus and small-car
 * objects on or off to match. A number other than 1 or 2 switches nothing, so the active flags set
 * in the scene decide what shows.
 */
#include "scene_setup/car_change2.h"

#include "menus/store_keys.h"
#include "platform/store.h"

namespace sr {

void CarChange2::on_create() {
    ChoseCar = store_get_int(store_key::car_no);
    // This branch sets all eight parts, so its result doesn't depend on the scene's own flags. The
    // branch for 1 sets five.
    if (ChoseCar == 2) {
        Bus->set_active(false);
        Bus_Driver->set_active(false);
        Bus_Wheel->set_active(false);
        Bus_Light->set_active(false);
        Bus_Door->set_active(false);
        SmallCar1->set_active(true);
        SmallCar1_Wheel->set_active(true);
        SmallCar1_Light->set_active(true);
    } else if (ChoseCar == 1) {
        // The door and the small car's wheels and lights stay as they are.
        Bus->set_active(true);
        Bus_Driver->set_active(true);
        Bus_Wheel->set_active(true);
        SmallCar1->set_active(false);
        Bus_Light->set_active(true);
    }
}

void CarChange2::describe(Describe<CarChange2>& d) {
    d.field("Bus", &CarChange2::Bus)
        .field("Bus_Wheel", &CarChange2::Bus_Wheel)
        .field("Bus_Driver", &CarChange2::Bus_Driver)
        .field("Bus_Light", &CarChange2::Bus_Light)
        .field("Bus_Door", &CarChange2::Bus_Door)
        .field("SmallCar1", &CarChange2::SmallCar1)
        .field("SmallCar1_Wheel", &CarChange2::SmallCar1_Wheel)
        .field("SmallCar1_Light", &CarChange2::SmallCar1_Light);
}

}  // namespace sr
