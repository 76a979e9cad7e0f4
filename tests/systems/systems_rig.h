#pragma once
// Small scenes for the physics, vehicle and host tests: an engine with the trace recorded,
// and a behaviour that writes every fixed step and contact it hears into a shared log
// ("Zone: enter Bus", "Bus: fixed").
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/colliders.h"
#include "engine/trace.h"
#include "platform/reflection.h"
#include "platform/scene.h"
#include "tests/trace_query.h"

namespace sr::tests {

std::vector<std::string>& contact_log();
// The entries of one object, without its "fixed" lines when steps is false.
std::vector<std::string> heard(const std::string& object, bool steps = false);

class ContactProbe : public Behaviour {
public:
    static void describe(Describe<ContactProbe>& d);
    void on_fixed_update() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_collision_enter(Collider& other) override;
    // What the advert bridge would be told.
    void AdSuccessCallBack(std::string kind);
    // Switches the named root object off when it hears an entry (set by a test).
    std::string switch_off_on_enter;

private:
    void note(const std::string& what);
};

struct SystemsRig {
    explicit SystemsRig(EngineOptions options = {});
    std::unique_ptr<Engine> engine;
    // Builds and opens a scene from the builder.
    void open(const std::function<void(Engine&)>& build);
    std::vector<std::string> errors() const;
};

// A root object at (x, z), heading yaw degrees, with a probe.
Ref<GameObject> probed(Engine& e, const std::string& name, float x, float z, float yaw = 0.0f,
                       Ref<GameObject> parent = {});
BoxCollider& box(GameObject& o, float width, float depth, bool trigger);

}  // namespace sr::tests
