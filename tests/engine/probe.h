#pragma once
// Small behaviours the engine tests build their scenes from. Each writes what happens to it
// into a shared log ("A:create", "A:Tick@181"), so a test reads the order of events.
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/timing.h"
#include "tests/trace_query.h"

namespace sr::tests {

std::vector<std::string>& log();

class Probe : public Behaviour {
public:
    static void describe(Describe<Probe>& d);
    std::string label = "P";
    // Run in the hook of that name (set by a test before the hook fires).
    std::function<void(Probe&)> on_create_do, on_start_do, on_update_do;

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_fixed_update() override;
    void Tick();
    void Again();
    void Echo(std::string text);
    void Fail();

private:
    void note(const std::string& what);
};

// An engine with the trace recorded and the probes registered.
struct Rig {
    Rig();
    std::unique_ptr<Engine> engine;
    // A root object with a probe labelled label (in a scene build or at run time).
    Probe& probe(const std::string& object, const std::string& label, Ref<GameObject> parent = {}, bool active = true);
    std::vector<std::string> errors() const;
};

// Log entries with a prefix ("A:Tick").
std::vector<std::string> entries(const std::string& prefix);
// The method calls of one probe ("A:Tick@7"), without its hooks.
std::vector<std::string> calls(const std::string& label);

}  // namespace sr::tests
