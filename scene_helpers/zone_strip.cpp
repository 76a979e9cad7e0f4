/*
 * Tracks which zone a vehicle is standing in and mirrors it on a strip. ZoneCaption stamps the
 * game time on each trigger contact, and ZoneStrip asks the captions every frame whether their
 * stamp is still fresh.
 */
#include "scene_helpers/zone_strip.h"

#include "platform/timing.h"

namespace sr {

namespace {

// Stays come every fixed step (0.02 s); a little more than two of them without one means
// the vehicle has gone or the zone has been switched off.
constexpr float kStayGap = 0.05f;

bool is_vehicle(const GameObject& o) {
    // Climbs from the touching object through its parents, so a collider on a child part counts
    // when a rigid body sits higher up.
    for (Ref<GameObject> p = o.ref(); p; p = p->parent())
        if (p->find_component<RigidBody>()) return true;
    return false;
}

}  // namespace

void ZoneCaption::note(Collider& other) {
    if (!is_vehicle(other.object())) return;
    touched_ = true;
    last_touch_ = game_time();
}

// The flag keeps an untouched zone from looking fresh near time zero, where the initial stamp is
// also 0.
bool ZoneCaption::in_use() const { return touched_ && game_time() - last_touch_ <= kStayGap; }

void ZoneCaption::describe(Describe<ZoneCaption>& d) {
    d.field("Caption", &ZoneCaption::Caption).field("ShowMeter", &ZoneCaption::ShowMeter).optional("ShowMeter");
}

void ZoneStrip::on_update() {
    const ZoneCaption* in_use = nullptr;
    for (const Ref<GameObject>& zone : Zones) {
        if (!zone || !zone->active_in_hierarchy()) continue;
        if (const auto* caption = zone->find_component<ZoneCaption>(); caption && caption->in_use()) {
            in_use = caption;
            // If several zones are in use, the earliest in the list wins.
            break;
        }
    }
    // One active cover is enough to hide the strip.
    for (const Ref<GameObject>& cover : Covers)
        if (cover && cover->active_in_hierarchy()) in_use = nullptr;
    bool show = in_use != nullptr;
    if (show) {
        // Text and active states are written only when they differ, so a steady frame changes
        // nothing.
        if (Caption->text() != in_use->Caption) Caption->set_text(in_use->Caption);
        if (Meter->active_self() != in_use->ShowMeter) Meter->set_active(in_use->ShowMeter);
    }
    if (Strip->active_self() != show) Strip->set_active(show);
}

void ZoneStrip::describe(Describe<ZoneStrip>& d) {
    d.field("Zones", &ZoneStrip::Zones)
        .min_length("Zones", 1)
        .field("Strip", &ZoneStrip::Strip)
        .field("Caption", &ZoneStrip::Caption)
        .field("Meter", &ZoneStrip::Meter)
        .field("Covers", &ZoneStrip::Covers)
        .optional("Covers");
}

}  // namespace sr
