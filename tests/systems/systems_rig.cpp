/*
 * Gives the systems tests a recorded engine, builders for objects and boxes, and a probe that
 * turns engine callbacks into log lines. The callbacks append through note(), and heard() picks
 * one object's lines out again. The log is shared by all probes and emptied when a rig is built,
 * so a test has to read it before making another rig.
 */
#include "systems_rig.h"

#include "engine/behaviour_registry.h"
#include "engine/trace.h"

namespace sr::tests {

std::vector<std::string>& contact_log() {
    static std::vector<std::string> entries;
    return entries;
}

std::vector<std::string> heard(const std::string& object, bool steps) {
    std::vector<std::string> out;
    // The colon and space belong to the match: "Car: " does not pick up the lines of an object
    // named "Car2".
    std::string prefix = object + ": ";
    for (const auto& e : contact_log()) {
        if (e.rfind(prefix, 0) != 0) continue;
        if (!steps && e == prefix + "fixed") continue;
        out.push_back(e.substr(prefix.size()));
    }
    return out;
}

void ContactProbe::describe(Describe<ContactProbe>& d) {
    d.method("AdSuccessCallBack", &ContactProbe::AdSuccessCallBack);
}

void ContactProbe::note(const std::string& what) { contact_log().push_back(object().name() + ": " + what); }
void ContactProbe::on_fixed_update() { note("fixed"); }
void ContactProbe::on_trigger_enter(Collider& other) {
    note("enter " + other.object().name());
    // The name must belong to an existing object, since the result of find is used unchecked. The
    // entry is logged before the switch.
    if (!switch_off_on_enter.empty()) Engine::current().find(switch_off_on_enter)->set_active(false);
}
void ContactProbe::on_trigger_stay(Collider& other) { note("stay " + other.object().name()); }
void ContactProbe::on_collision_enter(Collider& other) { note("hit " + other.object().name()); }
void ContactProbe::AdSuccessCallBack(std::string kind) { note("AdSuccessCallBack(" + kind + ")"); }

SystemsRig::SystemsRig(EngineOptions options) {
    BehaviourRegistry::instance().add<ContactProbe>("ContactProbe");
    // The log outlives any rig, so lines from an earlier test are dropped here.
    contact_log().clear();
    engine = std::make_unique<Engine>(std::move(options));
    engine->trace().set_recording(true);
}

void SystemsRig::open(const std::function<void(Engine&)>& build) {
    engine->register_scene("Test", build);
    engine->open_scene("Test");
}

std::vector<std::string> SystemsRig::errors() const { return trace_query::texts(engine->trace(), "error"); }

Ref<GameObject> probed(Engine& e, const std::string& name, float x, float z, float yaw, Ref<GameObject> parent) {
    Ref<GameObject> o = e.create_object(name, parent);
    o->set_local_position({x, 0, z});
    o->set_local_rotation(Quat::from_yaw(yaw));
    o->add_component<ContactProbe>();
    return o;
}

BoxCollider& box(GameObject& o, float width, float depth, bool trigger) {
    auto& b = o.add_component<BoxCollider>();
    b.width = width;
    b.depth = depth;
    b.set_trigger(trigger);
    return b;
}

}  // namespace sr::tests
