/*
 * Stores the minimap's target and traces the change, with an empty target path when there is none.
 */
#include "engine/vehicle/minimap_impl.h"

#include "engine/engine.h"
#include "engine/trace.h"

namespace sr {

void Minimap::set_target(Ref<GameObject> target) {
    target_ = target;
    GameObject* t = target.get();
    Engine::current()
        .trace()
        .event(TraceEvent::MinimapTarget)
        .str("path", object().path())
        .str("target", t ? t->path() : "");
}

}  // namespace sr
