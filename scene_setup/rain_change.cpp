#include "scene_setup/rain_change.h"

#include "menus/store_keys.h"
#include "platform/store.h"

namespace sr {

void RainChange::on_create() {
    Weather = store_get_int(store_key::weather_no);
    // Both rains go on, whichever vehicle was chosen.
    if (Weather == 2) {
        Rain_WithBus->set_active(true);
        Rain_WithCar->set_active(true);
    }
}

void RainChange::describe(Describe<RainChange>& d) {
    d.field("Rain_WithBus", &RainChange::Rain_WithBus).field("Rain_WithCar", &RainChange::Rain_WithCar);
}

}  // namespace sr
