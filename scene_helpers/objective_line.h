#pragma once
// The English line under the typed Chinese objective, taken from the game tables by the stored
// level number when the objective box first shows. Any other number leaves the line as the
// scene has it.
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class ObjectiveLine : public Behaviour {
public:
    Ref<Text> Line;

    void on_create() override;

    static void describe(Describe<ObjectiveLine>& d);
};

}  // namespace sr
