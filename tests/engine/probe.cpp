/*
 * Gives the engine tests a behaviour that writes its hooks and method calls into one shared log,
 * and a rig that builds an engine around it. Hooks are logged as label and name, the called
 * methods with the frame number after an '@', and the filters at the end rely on that difference.
 * The log outlives each engine, so the rig empties it before it makes a new one.
 */
#include "probe.h"

#include "engine/behaviour_registry.h"
#include "engine/clock.h"
#include "platform/application.h"

namespace sr::tests {

std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

void Probe::describe(Describe<Probe>& d) {
    // The names given here are what a call by name, such as invoke("Tick", ...), refers to.
    d.method("Tick", &Probe::Tick)
        .method("Again", &Probe::Again)
        .method("Echo", &Probe::Echo)
        .method("Fail", &Probe::Fail);
}

void Probe::note(const std::string& what) { log().push_back(label + ":" + what); }
void Probe::on_create() {
    note("create");
    // The entry is written before the test's own code runs, so whatever that code logs comes after
    // it.
    if (on_create_do) on_create_do(*this);
}
void Probe::on_start() {
    note("start");
    if (on_start_do) on_start_do(*this);
}
void Probe::on_update() {
    note("update");
    if (on_update_do) on_update_do(*this);
}
void Probe::on_fixed_update() { note("fixed"); }
void Probe::Tick() { note("Tick@" + std::to_string(detail::frame_number())); }
// Schedules Tick with delay 0 from inside a delayed call.
void Probe::Again() {
    note("Again@" + std::to_string(detail::frame_number()));
    invoke("Tick", 0.0f);
}
void Probe::Echo(std::string text) { note("Echo(" + text + ")@" + std::to_string(detail::frame_number())); }
void Probe::Fail() { raise_error("Fail was called"); }

Rig::Rig() {
    BehaviourRegistry::instance().add<Probe>("Probe");
    log().clear();
    engine = std::make_unique<Engine>();
    engine->trace().set_recording(true);
}

Probe& Rig::probe(const std::string& object, const std::string& label, Ref<GameObject> parent, bool active) {
    Ref<GameObject> o = engine->create_object(object, parent, active);
    // At run time on an active object, on_create fires inside this call, before the label is set,
    // and is logged as "P:create". During a scene build the hook waits for the builder to end and
    // sees the right label.
    auto& p = o->add_component<Probe>();
    p.label = label;
    return p;
}

std::vector<std::string> Rig::errors() const { return trace_query::texts(engine->trace(), "error"); }

std::vector<std::string> entries(const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match at the start of the entry and nowhere else.
    for (const auto& e : log())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

std::vector<std::string> calls(const std::string& label) {
    std::vector<std::string> out;
    for (const auto& e : entries(label + ":"))
        if (e.find('@') != std::string::npos) out.push_back(e);
    return out;
}

}  // namespace sr::tests
