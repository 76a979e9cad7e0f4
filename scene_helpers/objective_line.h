#pragma once
// The English line under the typed Chinese objective, picked by the stored level number when
// the objective box first shows. Any other number leaves the line as the scene has it.
#include <string>

#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class ObjectiveLine : public Behaviour {
public:
    Ref<Text> Line;
    std::string Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8;

    void on_create() override;

    static void describe(Describe<ObjectiveLine>& d);
};

}  // namespace sr
