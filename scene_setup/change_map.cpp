/*
 * Checks once, at creation, whether the bus is chosen and sets the minimap's target to bigCar or
 * smallCar; a later change of vehicle number doesn't move the target.
 */
#include "scene_setup/change_map.h"

#include "menus/store_keys.h"
#include "platform/application.h"

namespace sr {

void ChangeMap::on_create() {
    MiniMap = object().get_component<Minimap>();
    if (store_key::bus_chosen()) isBig = true;
    if (isBig) {
        MiniMap->set_target(bigCar);
    } else {
        MiniMap->set_target(smallCar);
        debug_log("小车地图");
    }
}

void ChangeMap::describe(Describe<ChangeMap>& d) {
    d.field("bigCar", &ChangeMap::bigCar).field("smallCar", &ChangeMap::smallCar).need(self().component<Minimap>());
}

}  // namespace sr
