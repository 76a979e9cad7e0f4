#pragma once
// Applies the chosen sky (and, under the day sky, the weather's light) to the gameplay scene.
#include <cstdint>
#include <vector>

#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/scene.h"

namespace sr {

class SkyboxChange : public Behaviour {
public:
    // 0 the day sky, 1 the second sky, 2 the day sky in rain.
    std::vector<Material> Skyboxes;
    Ref<GameObject> Sun;
    // The vehicle headlights, switched off under a dry day sky.
    std::vector<Ref<GameObject>> HeadLight;

    void on_create() override;

    static void describe(Describe<SkyboxChange>& d);

private:
    std::int32_t ChoseSky = 0;
};

}  // namespace sr
