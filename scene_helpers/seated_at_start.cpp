/*
 * Switches the group on at start if its parent is active in the hierarchy or it has none.
 */
#include "scene_helpers/seated_at_start.h"

namespace sr {

void SeatedAtStart::on_start() {
    Ref<GameObject> seats = Seated->parent();
    if (!seats || seats->active_in_hierarchy()) Seated->set_active(true);
}

void SeatedAtStart::describe(Describe<SeatedAtStart>& d) { d.field("Seated", &SeatedAtStart::Seated); }

}  // namespace sr
