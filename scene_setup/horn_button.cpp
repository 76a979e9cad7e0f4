/*
 * Forwards a press to hornsounds() of the SoundManager on BusSound or CarSound. Both objects need
 * that component, as describe() states, because onClick calls through it without a null check.
 */
#include "scene_setup/horn_button.h"

#include "menus/store_keys.h"
#include "scene_setup/sound_manager.h"

namespace sr {

void HornButton::onClick() {
    Ref<GameObject> side = store_key::bus_chosen() ? BusSound : CarSound;
    side->get_component<SoundManager>()->hornsounds();
}

void HornButton::describe(Describe<HornButton>& d) {
    d.field("BusSound", &HornButton::BusSound)
        .field("CarSound", &HornButton::CarSound)
        .method("onClick", &HornButton::onClick)
        .need(field("BusSound").component<SoundManager>())
        .need(field("CarSound").component<SoundManager>());
}

}  // namespace sr
