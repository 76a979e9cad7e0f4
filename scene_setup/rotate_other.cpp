/*
 * The heading is set, not added to, so repeated entries give the same result. Colliders without
 * the Bus_Cube tag are ignored, as are other tags on its own object.
 */
#include "scene_setup/rotate_other.h"

#include "platform/math.h"
#include "platform/physics.h"

namespace sr {

void rotateOther::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("Bus_Cube")) return;
    GameObject& own = object();
    if (own.compare_tag("Player")) {
        own.set_local_rotation(Quat::from_euler(0.0f, 90.0f, 0.0f));
    } else if (own.compare_tag("Player1")) {
        own.set_local_rotation(Quat::from_euler(0.0f, 0.0f, 0.0f));
    }
}

}  // namespace sr
