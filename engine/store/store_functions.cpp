// platform/store.h on the current engine's progress store.
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "engine/trace.h"
#include "platform/store.h"

namespace sr {

std::int32_t store_get_int(std::string_view key) { return Engine::current().store().get(key); }

void store_set_int(std::string_view key, std::int32_t value) {
    Engine& engine = Engine::current();
    engine.store().set(key, value);  // durable before it is reported
    engine.trace().event(TraceEvent::Store).str("key", key).integer("value", value);
}

}  // namespace sr
