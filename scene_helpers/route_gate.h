#pragma once
// Opens a level's zones in route order: zone k is switched on the first time route target k
// shows, and never again by the gate, so a zone the mission has switched off stays off and
// driving straight to a later zone does nothing.
#include <vector>

#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class RouteGate : public Behaviour {
public:
    std::vector<Ref<GameObject>> Targets;  // the level's route targets, in route order
    std::vector<Ref<GameObject>> Zones;    // the zone of each target, in the same order

    void on_start() override;
    void on_update() override;

    static void describe(Describe<RouteGate>& d);

private:
    void open_shown_zones();
    std::vector<bool> opened_;
};

}  // namespace sr
