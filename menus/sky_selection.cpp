#include "menus/sky_selection.h"

#include "menus/store_keys.h"

namespace sr {

namespace {
// Both items open only when the flag is exactly 2; nothing is written back.
const SelectionRules sky_rules{
    .class_name = "SkySelection",
    .select_handler = "OnSkySelect",
    .unlock_key = store_key::unlock_sky,
    .unlock = SelectionRules::Unlock::Flag,
    .top = [] { return 2; },
    .write_back_top = false,
    .choice_key = store_key::sky_no,
    .next_scene = "WeatherSelect",
    .back_scene = "CarSelect",
};
}  // namespace

SkySelection::SkySelection() : SelectionScreen(sky_rules) {}

void SkySelection::describe(Describe<SkySelection>& d) {
    describe_screen(d, "Sky", &SkySelection::Sky, "UnlockButton", &SkySelection::UnlockButton, [] { return 2; });
    d.method("OnSkySelect", &SkySelection::OnSkySelect);
}

}  // namespace sr
