/*
 * Names the gameplay scene first, because the loading screen reads it on starting.
 */
#include "menus/on_progress.h"

#include "menus/globe.h"
#include "platform/scene_loading.h"

namespace sr {

void OnProgress::on_start() {
    Globe::nextSceneName = "Zorv City";
    load_scene("Loading");
}

}  // namespace sr
