#pragma once
// The behaviours of the script tests' yard: a bell that rings 3 s after it starts, and a
// zone that logs what enters and stays in it.
#include <string>

#include "platform/physics.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr::tests {

class Bell : public Behaviour {
public:
    static void describe(Describe<Bell>& d);
    void on_start() override;
    void Ring();
    void Freeze();
    void Thaw();
    void GoSecond();
    void GoFaulty();
    void Save();
    void Say(std::string text);
    void Grumble();
};

class Zone : public Behaviour {
public:
    static void describe(Describe<Zone>& d);
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
};

void register_yard_behaviours();

}  // namespace sr::tests
