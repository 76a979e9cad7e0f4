#include "scene_setup/car_change3.h"

#include "menus/store_keys.h"
#include "platform/application.h"
#include "platform/store.h"

namespace sr {

void CarChange3::on_create() {
    CarSelect = store_get_int(store_key::car_no);
    if (CarSelect == store_key::bus_car_no()) {
        BigBus->set_active(true);
        SmallCar->set_active(false);
        return;
    }
    BigBus->set_active(false);
    SmallCar->set_active(true);
    // Numbers 1 to 6 name the bodies in this order; the others stay as the scene has them.
    Ref<GameObject>* bodies[] = {&Taxi1, &Taxi2, &Taxi3, &Car1, &Car2, &Car3};
    if (CarSelect >= 1 && CarSelect <= 6) {
        (*bodies[CarSelect - 1])->set_active(true);
    } else {
        debug_log("车型编号不存在");
    }
}

void CarChange3::describe(Describe<CarChange3>& d) {
    d.field("BigBus", &CarChange3::BigBus)
        .field("SmallCar", &CarChange3::SmallCar)
        .field("Taxi1", &CarChange3::Taxi1)
        .field("Taxi2", &CarChange3::Taxi2)
        .field("Taxi3", &CarChange3::Taxi3)
        .field("Car1", &CarChange3::Car1)
        .field("Car2", &CarChange3::Car2)
        .field("Car3", &CarChange3::Car3);
}

}  // namespace sr
