/*
 * Two small behaviours whose methods each have one visible effect: a logged line, a new time
 * scale, a scene load, a stored number or a raised error. Bell lists its methods by name in
 * describe, and on_start relies on that when it asks for "Ring" by name, 3 seconds ahead.
 * register_yard_behaviours adds both classes to the shared registry under the names "Bell" and
 * "Zone".
 */
#include "tests/script/yard_behaviours.h"

#include "engine/behaviour_registry.h"
#include "platform/application.h"
#include "platform/scene_loading.h"
#include "platform/store.h"
#include "platform/timing.h"

namespace sr::tests {

void Bell::describe(Describe<Bell>& d) {
    d.method("Ring", &Bell::Ring)
        .method("Freeze", &Bell::Freeze)
        .method("Thaw", &Bell::Thaw)
        .method("GoSecond", &Bell::GoSecond)
        .method("GoFaulty", &Bell::GoFaulty)
        .method("Save", &Bell::Save)
        .method("Say", &Bell::Say)
        .method("Grumble", &Bell::Grumble);
}
void Bell::on_start() {
    debug_log("bell set");
    invoke("Ring", 3.0f);
}
void Bell::Ring() { debug_log("ring"); }
void Bell::Freeze() { set_time_scale(0); }
void Bell::Thaw() { set_time_scale(1); }
void Bell::GoSecond() { load_scene("Second"); }
void Bell::GoFaulty() { load_scene("Faulty"); }
// Reads one key and writes another: with UnlockLevels at 4, LevelNo becomes 5 and UnlockLevels
// stays 4.
void Bell::Save() { store_set_int("LevelNo", store_get_int("UnlockLevels") + 1); }
void Bell::Say(std::string text) { debug_log("said " + text); }
void Bell::Grumble() { raise_error("grumble"); }

void Zone::describe(Describe<Zone>&) {}
void Zone::on_trigger_enter(Collider& other) { debug_log("enter " + other.object().name()); }
void Zone::on_trigger_stay(Collider& other) { debug_log("stay " + other.object().name()); }

void register_yard_behaviours() {
    BehaviourRegistry::instance().add<Bell>("Bell");
    BehaviourRegistry::instance().add<Zone>("Zone");
}

}  // namespace sr::tests
