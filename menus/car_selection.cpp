#include "menus/car_selection.h"

#include "menus/store_keys.h"
#include "platform/game_tables.h"

namespace sr {

namespace {
// A count above the number of vehicles (only a stray reward message can make one) means every
// vehicle is open: it is written back as that number and the button goes, rather than taking
// the vehicles away.
const SelectionRules car_rules{
    .class_name = "CarSelection",
    .select_handler = "OnCarSelect",
    .unlock_key = store_key::unlock_cars,
    .unlock = SelectionRules::Unlock::Count,
    .top = [] { return game_tables().vehicle_count(); },
    .write_back_top = true,
    .choice_key = store_key::car_no,
    .next_scene = "SkySelect",
    .back_scene = "LevelSelection_sir",
};
}  // namespace

CarSelection::CarSelection() : SelectionScreen(car_rules) {}

void CarSelection::describe(Describe<CarSelection>& d) {
    describe_screen(d, "Car", &CarSelection::Car, "carunlockButton", &CarSelection::carunlockButton,
                    [] { return game_tables().vehicle_count(); });
    d.field("locks", &CarSelection::locks).optional("locks").method("OnCarSelect", &CarSelection::OnCarSelect);
}

}  // namespace sr
