/*
 * Reads the sky number once, at creation, and sets the sky material from it. The weather number is
 * read only under sky 1, where it decides between the rain sky and the dry one.
 */
#include "scene_setup/skybox_change.h"

#include "menus/store_keys.h"
#include "platform/application.h"
#include "platform/store.h"

namespace sr {

void SkyboxChange::on_create() {
    ChoseSky = store_get_int(store_key::sky_no);
    if (ChoseSky == 2) {
        set_sky_material(Skyboxes[1]);
        set_ambient_from_sky();
    } else if (ChoseSky == 1) {
        if (store_get_int(store_key::weather_no) == 2) {
            Sun->set_active(false);
            set_sky_material(Skyboxes[2]);
        } else {
            set_sky_material(Skyboxes[0]);
            // The first four headlights go off. describe() demands at least four entries, which
            // keeps this index in range; a fifth would stay as it is.
            for (int i = 0; i < 4; ++i) HeadLight[static_cast<std::size_t>(i)]->set_active(false);
        }
    } else {
        debug_log("天空盒编号不存在");
    }
}

void SkyboxChange::describe(Describe<SkyboxChange>& d) {
    d.field("Skyboxes", &SkyboxChange::Skyboxes)
        .min_length("Skyboxes", 3)
        .field("Sun", &SkyboxChange::Sun)
        .field("HeadLight", &SkyboxChange::HeadLight)
        .min_length("HeadLight", 4);
}

}  // namespace sr
