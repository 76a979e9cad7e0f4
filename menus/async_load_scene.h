#pragma once
// The loading screen, scene "Loading": loads Globe::nextSceneName in the background while a
// counter runs one percent per frame, and lets the new scene in only at 100.
#include <cstdint>

#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/timing.h"
#include "platform/ui.h"

namespace sr {

class AsyncLoadScene : public Behaviour {
public:
    Ref<Text> loadingText;   // the percentage, then "OK"
    Ref<Image> progressBar;  // filled to the percentage

    void on_start() override;
    void on_update() override;

    static void describe(Describe<AsyncLoadScene>& d);

private:
    Routine AsyncLoading();

    // Counts frames, not the real loading: the screen always stays at least 100 frames.
    std::int32_t curProgressValue = 0;
    AsyncLoad operation;
};

}  // namespace sr
