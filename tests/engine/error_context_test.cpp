// Errors inside behaviours say where they happened: object path, class, hook or call, and the
// field when a null handle field is the cause.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour_registry.h"
#include "engine/components.h"
#include "platform/application.h"
#include "platform/timing.h"
#include "probe.h"

namespace sr::tests {
namespace {

// A behaviour whose every way of being run fails as its test asks.
class Lamp : public Behaviour {
public:
    // Only what is listed here can be named in an error. Bulb and Spares are, so a null in them is
    // reported by field; hum is not, so its error gives just the object, class and hook.
    static void describe(Describe<Lamp>& d) {
        d.field("Bulb", &Lamp::Bulb)
            .field("Spares", &Lamp::Spares)
            .method("Flicker", &Lamp::Flicker)
            .method("Say", &Lamp::Say);
    }
    // Static storage lets a case set the code without having a Lamp. All lamps share the slot, so
    // whichever updates first takes the code.
    static std::function<void(Lamp&)>& on_update_do() {
        static std::function<void(Lamp&)> code;
        return code;
    }
    void on_update() override {  // runs the test's code once
        // The slot is emptied before the code runs. If it were cleared afterwards, an error would
        // skip the clearing and the same failure would be traced again in the next frame.
        if (auto code = std::exchange(on_update_do(), nullptr)) code(*this);
    }
    void Flicker() { raise_error("flicker failed"); }
    void Say(std::string text) { raise_error("cannot say " + text); }
    Routine Glow() {
        // Suspends first, so the error is raised when the frame loop resumes the routine and not
        // inside start_routine.
        co_await next_frame();
        raise_error("glow failed");
    }

    // Never set by the rig, so any use of it is a null handle error.
    Ref<GameObject> Bulb;
    std::vector<Ref<GameObject>> Spares;
    Ref<AudioSource> hum;  // a handle member outside the listed fields
};

struct LampRig : Rig {
    // Points into the scene without owning; it is set when the scene is built and valid only while
    // Stand lives.
    Lamp* lamp = nullptr;
    LampRig() {
        // Every case builds a new rig in the same process, so the registry must accept the same
        // class and name again.
        BehaviourRegistry::instance().add<Lamp>("Lamp");
        engine->register_scene("S", [this](Engine& e) {
            Ref<GameObject> hall = e.create_object("Hall");
            Ref<GameObject> stand = e.create_object("Stand", hall);
            lamp = &stand->add_component<Lamp>();
            // The null sits between two good entries, so the reported index, 1, must come from the
            // entry that was used.
            lamp->Spares = {hall, Ref<GameObject>(), hall};
            Ref<GameObject> button = e.create_object("Switch", hall);
            // The binding names its target by full path, while the host message case uses the bare
            // name "Stand". Both errors report the full path, and the button's own path is added
            // in brackets.
            button->add_component<Button>().on_click.push_back({"Hall/Stand", {}, "Lamp", "Flicker", ""});
        });
        engine->open_scene("S");
        engine->run_frame();
    }
};

TEST(ErrorContext, EveryWayOfRunningABehaviourNamesItsPlace) {
    struct Case {
        const char* what;
        std::function<void(LampRig&)> cause;
        std::string error;
    };
    const std::vector<Case> cases = {
        {.what = "null field in a hook",
         .cause = [](LampRig&) { Lamp::on_update_do() = [](Lamp& l) { l.Bulb->set_active(false); }; },
         .error = "Hall/Stand: Lamp.on_update: field `Bulb`: null handle: sr::GameObject used but never set"},
        {.what = "null list entry",
         .cause = [](LampRig&) { Lamp::on_update_do() = [](Lamp& l) { l.Spares[1]->set_active(false); }; },
         .error = "Hall/Stand: Lamp.on_update: field `Spares`[1]: null handle: sr::GameObject used but never set"},
        {.what = "null member outside the fields",
         .cause = [](LampRig&) { Lamp::on_update_do() = [](Lamp& l) { l.hum->set_enabled(false); }; },
         .error = "Hall/Stand: Lamp.on_update: null handle: sr::AudioSource used but never set"},
        {.what = "delayed call",
         .cause = [](LampRig& r) { r.lamp->invoke("Flicker", 0.0f); },
         .error = "Hall/Stand: Lamp.Flicker (delayed call): flicker failed"},
        {.what = "button",
         .cause = [](LampRig& r) { r.engine->click(r.engine->find("Hall/Switch")); },
         .error = "Hall/Stand: Lamp.Flicker (button Hall/Switch): flicker failed"},
        {.what = "host message",
         .cause = [](LampRig& r) { r.engine->post_host_message("Stand", "Say", "hello"); },
         .error = "Hall/Stand: Lamp.Say (host message): cannot say hello"},
        {.what = "routine",
         .cause = [](LampRig& r) { r.lamp->start_routine(r.lamp->Glow()); },
         .error = "Hall/Stand: Lamp routine: glow failed"},
    };
    for (const auto& c : cases) {
        LampRig rig;
        // The click fails inside this call; the other causes only prepare something that a later
        // frame runs.
        c.cause(rig);
        rig.engine->run_frame();
        // The second frame leaves room for Glow's wait and would reveal a failure that repeats,
        // because the whole error list is compared with a single entry.
        rig.engine->run_frame();
        EXPECT_EQ(rig.errors(), std::vector<std::string>{c.error}) << c.what;
    }
}

}  // namespace
}  // namespace sr::tests
