/*
 * Polls the targets each frame and switches on the matching zone once, remembering that in a flag
 * per pair.
 */
#include "scene_helpers/route_gate.h"

#include <algorithm>

namespace sr {

void RouteGate::on_start() {
    // Sized to the shorter list, so an unpaired target or zone is ignored and indexing stays in
    // range.
    opened_.assign(std::min(Targets.size(), Zones.size()), false);
    open_shown_zones();
}

void RouteGate::on_update() { open_shown_zones(); }

void RouteGate::open_shown_zones() {
    for (std::size_t k = 0; k < opened_.size(); ++k) {
        if (opened_[k] || !Targets[k] || !Targets[k]->active_self()) continue;
        opened_[k] = true;
        Zones[k]->set_active(true);
    }
}

void RouteGate::describe(Describe<RouteGate>& d) {
    d.field("Targets", &RouteGate::Targets)
        .min_length("Targets", 1)
        .field("Zones", &RouteGate::Zones)
        .min_length("Zones", 1);
}

}  // namespace sr
