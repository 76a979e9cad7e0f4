// platform/android.h on the simulated desktop host of the current engine.
#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "platform/android.h"

namespace sr {

HostClass HostClass::open(std::string_view class_name) {
    return HostClass(Engine::current().host().open_class(class_name));
}

HostObject HostClass::static_object(std::string_view field) const {
    return HostObject(Engine::current().host().static_object(id_, field));
}

void HostObject::call(std::string_view method, const std::vector<std::string>& args) const {
    Engine::current().host().call(id_, method, args);
}

}  // namespace sr
