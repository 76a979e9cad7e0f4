#pragma once
// Sends the player into the gameplay scene through the loading screen as soon as its own
// scene opens.
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class OnProgress : public Behaviour {
public:
    void on_start() override;
    static void describe(Describe<OnProgress>&) {}
};

}  // namespace sr
