#include "scene_setup/car_change3.h"

#include "menus/store_keys.h"
#include "platform/application.h"
#include "platform/store.h"

namespace sr {

void CarChange3::on_create() {
    CarSelect = store_get_int(store_key::car_no);
    if (CarSelect == store_key::bus_car_no) {
        BigBus->set_active(true);
        SmallCar->set_active(false);
        return;
    }
    BigBus->set_active(false);
    SmallCar->set_active(true);
    // The bodies the number does not name stay as the scene has them.
    switch (CarSelect) {
        case 1: Taxi1->set_active(true); break;
        case 2: Taxi2->set_active(true); break;
        case 3: Taxi3->set_active(true); break;
        case 4: Car1->set_active(true); break;
        case 5: Car2->set_active(true); break;
        case 6: Car3->set_active(true); break;
        default: debug_log("车型编号不存在"); break;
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
