// Errors inside behaviours say where they happened: object path, class, hook or call, and the
// field when a null handle field is the cause.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour_registry.h"
#include "engine/components.h"
#include "platform/application.h"
#include "platform/timing.h"
#include "probe.h"

namespace sr::test {
namespace {

// A behaviour whose every way of being run fails as its test asks.
class Lamp : public Behaviour {
public:
    static void describe(Describe<Lamp>& d) {
        d.field("Bulb", &Lamp::Bulb)
            .field("Spares", &Lamp::Spares)
            .method("Flicker", &Lamp::Flicker)
            .method("Say", &Lamp::Say);
    }
    static std::function<void(Lamp&)>& on_update_do() {
        static std::function<void(Lamp&)> code;
        return code;
    }
    void on_update() override {  // runs the test's code once
        if (auto code = std::exchange(on_update_do(), nullptr)) code(*this);
    }
    void Flicker() { raise_error("flicker failed"); }
    void Say(std::string text) { raise_error("cannot say " + text); }
    Routine Glow() {
        co_await next_frame();
        raise_error("glow failed");
    }

    Ref<GameObject> Bulb;
    std::vector<Ref<GameObject>> Spares;
    Ref<AudioSource> hum;  // a handle member outside the listed fields
};

struct LampRig : Rig {
    Lamp* lamp = nullptr;
    LampRig() {
        BehaviourRegistry::instance().add<Lamp>("Lamp");
        engine->register_scene("S", [this](Engine& e) {
            Ref<GameObject> hall = e.create_object("Hall");
            Ref<GameObject> stand = e.create_object("Stand", hall);
            lamp = &stand->add_component<Lamp>();
            lamp->Spares = {hall, Ref<GameObject>(), hall};
            Ref<GameObject> button = e.create_object("Switch", hall);
            button->add_component<Button>().on_click.push_back({"Hall/Stand", {}, "Lamp", "Flicker", ""});
        });
        engine->open_scene("S");
        engine->run_frame();
    }
    std::vector<std::string> error_texts() const {
        std::vector<std::string> texts;
        for (const auto& line : errors()) texts.push_back(nlohmann::json::parse(line).at("text").get<std::string>());
        return texts;
    }
};

TEST(ErrorContext, EveryWayOfRunningABehaviourNamesItsPlace) {
    struct Case {
        const char* what;
        std::function<void(LampRig&)> cause;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"null field in a hook", [](LampRig&) { Lamp::on_update_do() = [](Lamp& l) { l.Bulb->set_active(false); }; },
         "Hall/Stand: Lamp.on_update: field `Bulb`: null handle: sr::GameObject used but never set"},
        {"null list entry", [](LampRig&) { Lamp::on_update_do() = [](Lamp& l) { l.Spares[1]->set_active(false); }; },
         "Hall/Stand: Lamp.on_update: field `Spares`[1]: null handle: sr::GameObject used but never set"},
        {"null member outside the fields",
         [](LampRig&) { Lamp::on_update_do() = [](Lamp& l) { l.hum->set_enabled(false); }; },
         "Hall/Stand: Lamp.on_update: null handle: sr::AudioSource used but never set"},
        {"delayed call", [](LampRig& r) { r.lamp->invoke("Flicker", 0.0f); },
         "Hall/Stand: Lamp.Flicker (delayed call): flicker failed"},
        {"button", [](LampRig& r) { r.engine->click(r.engine->find("Hall/Switch")); },
         "Hall/Stand: Lamp.Flicker (button Hall/Switch): flicker failed"},
        {"host message", [](LampRig& r) { r.engine->post_host_message("Stand", "Say", "hello"); },
         "Hall/Stand: Lamp.Say (host message): cannot say hello"},
        {"routine", [](LampRig& r) { r.lamp->start_routine(r.lamp->Glow()); }, "Hall/Stand: Lamp routine: glow failed"},
    };
    for (const auto& c : cases) {
        LampRig rig;
        c.cause(rig);
        rig.engine->run_frame();
        rig.engine->run_frame();
        EXPECT_EQ(rig.error_texts(), std::vector<std::string>{c.error}) << c.what;
    }
}

}  // namespace
}  // namespace sr::test
