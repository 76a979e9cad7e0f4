#include "engine/engine.h"
#include "engine/trace.h"
#include "platform/vehicle.h"

namespace sr {

void OnScreenControls::set_scheme(int scheme) {
    if (scheme < 0 || scheme > 2) return;  // the package knows three schemes only
    scheme_ = scheme;
    Engine::current().trace().event(TraceEvent::Controls).integer("scheme", scheme);
}

}  // namespace sr
