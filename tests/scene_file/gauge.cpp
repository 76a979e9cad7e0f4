/*
 * Binds the field and method names that a scene file may use to the members of Gauge, adds the
 * needs that the scene check tests against the objects around it, and puts the class in the
 * registry under the name a scene file gives it.
 */
#include "tests/scene_file/gauge.h"

#include "engine/behaviour_registry.h"
#include "platform/animation.h"
#include "platform/audio.h"

namespace sr::tests {

// The needs look into entries 0 and 1 of `stops`, hence its minimum length of 2.
void Gauge::describe(Describe<Gauge>& d) {
    d.field("on", &Gauge::on)
        .field("count", &Gauge::count)
        .field("rate", &Gauge::rate)
        .field("label", &Gauge::label)
        .field("target", &Gauge::target)
        .field("stops", &Gauge::stops)
        .min_length("stops", 2)
        .field("bar", &Gauge::bar)
        .field("caption", &Gauge::caption)
        .optional("caption")
        .field("view", &Gauge::view)
        .field("sound", &Gauge::sound)
        .field("sky", &Gauge::sky)
        .field("skies", &Gauge::skies)
        .field("body", &Gauge::body)
        .field("icon", &Gauge::icon)
        .method("Ping", &Gauge::Ping)
        .method("Say", &Gauge::Say)
        .method("Pick", &Gauge::Pick)
        .need(self().component<AudioSource>())
        .need(self().children(0, 2))
        .need(field("target").clip("DoorAnim"))
        .need(field("stops").entries(0, 2).child(0).parameter("ToWalk"));
}

void Gauge::register_once() { BehaviourRegistry::instance().add<Gauge>("Gauge"); }

}  // namespace sr::tests
