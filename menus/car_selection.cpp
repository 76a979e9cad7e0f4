#include "menus/car_selection.h"

#include "menus/store_keys.h"

namespace sr {

namespace {
// A count of 8 or more (only a stray reward message can make one) means every vehicle is
// open: it is written back as 7 and the button goes, rather than taking the vehicles away.
const SelectionRules car_rules{
    .class_name = "CarSelection",
    .select_handler = "OnCarSelect",
    .unlock_key = store_key::unlock_cars,
    .unlock = SelectionRules::Unlock::Count,
    .top = 7,
    .write_back_top = true,
    .choice_key = store_key::car_no,
    .next_scene = "SkySelect",
    .back_scene = "LevelSelection_sir",
};
}  // namespace

CarSelection::CarSelection() : SelectionScreen(car_rules) {}

void CarSelection::describe(Describe<CarSelection>& d) {
    describe_screen(d, "Car", &CarSelection::Car, "carunlockButton", &CarSelection::carunlockButton, 7);
    d.field("locks", &CarSelection::locks).optional("locks").method("OnCarSelect", &CarSelection::OnCarSelect);
}

}  // namespace sr
