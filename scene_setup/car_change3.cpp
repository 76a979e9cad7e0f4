#include "scene_setup/car_change3.h"

#include <algorithm>
#include <iterator>

#include "menus/store_keys.h"
#include "platform/application.h"
#include "platform/game_tables.h"
#include "platform/store.h"

namespace sr {

namespace {
// Which car a vehicle number is, counting only the car side: past the end for no car.
std::size_t car_index(std::int32_t number) {
    const GameTables& tables = game_tables();
    const VehicleInfo* chosen = tables.vehicle(number);
    if (!chosen || chosen->side != VehicleSide::Car) return tables.vehicles.size();
    return static_cast<std::size_t>(std::count_if(tables.vehicles.begin(), tables.vehicles.begin() + (number - 1),
                                                  [](const VehicleInfo& v) { return v.side == VehicleSide::Car; }));
}
}  // namespace

void CarChange3::on_create() {
    CarSelect = store_get_int(store_key::car_no);
    if (CarSelect == store_key::bus_car_no()) {
        BigBus->set_active(true);
        SmallCar->set_active(false);
        return;
    }
    BigBus->set_active(false);
    SmallCar->set_active(true);
    // The car-side vehicles of the game tables name the bodies in this order; a number of no
    // car leaves them as the scene has them.
    Ref<GameObject>* bodies[] = {&Taxi1, &Taxi2, &Taxi3, &Car1, &Car2, &Car3};
    const std::size_t car = car_index(CarSelect);
    if (car < std::size(bodies)) {
        (*bodies[car])->set_active(true);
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
