/*
 * Forwards a press to the Custom_Change_Controller on BusCustom or CarCustom, depending on the
 * vehicle chosen at that moment. describe() asks for the component on both objects, since onClick
 * uses it without a null check.
 */
#include "scene_setup/custom_button.h"

#include "menus/store_keys.h"
#include "scene_setup/custom_change_controller.h"

namespace sr {

void CustomButton::onClick() {
    Ref<GameObject> side = store_key::bus_chosen() ? BusCustom : CarCustom;
    side->get_component<Custom_Change_Controller>()->ChangeControl();
}

void CustomButton::describe(Describe<CustomButton>& d) {
    d.field("BusCustom", &CustomButton::BusCustom)
        .field("CarCustom", &CustomButton::CarCustom)
        .method("onClick", &CustomButton::onClick)
        .need(field("BusCustom").component<Custom_Change_Controller>())
        .need(field("CarCustom").component<Custom_Change_Controller>());
}

}  // namespace sr
