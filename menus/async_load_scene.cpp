/*
 * Fills a progress display by one step per frame and releases the loaded scene when it is full.
 * on_start launches the routine that begins the load, and on_update does nothing until that has
 * produced a valid operation.
 */
#include "menus/async_load_scene.h"

#include <string>

#include "menus/globe.h"

namespace sr {

void AsyncLoadScene::on_start() {
    // Placed in any other scene it stays idle.
    if (active_scene_name() != "Loading") return;
    curProgressValue = 0;
    start_routine(AsyncLoading());
}

Routine AsyncLoadScene::AsyncLoading() {
    operation = load_scene_async(Globe::nextSceneName);
    // Otherwise a quickly loaded scene would cut the counter short.
    operation.set_allow_activation(false);
    co_await wait_until_done(operation);
}

void AsyncLoadScene::on_update() {
    if (!operation.valid()) return;
    if (curProgressValue <= 99) ++curProgressValue;
    loadingText->set_text(std::to_string(curProgressValue) + "%");
    progressBar->set_fill_amount(static_cast<float>(curProgressValue) / 100.0f);
    // True again on each later frame, so "OK" replaces the "100%" written just above.
    if (curProgressValue == 100) {
        operation.set_allow_activation(true);
        loadingText->set_text("OK");
    }
}

void AsyncLoadScene::describe(Describe<AsyncLoadScene>& d) {
    d.field("loadingText", &AsyncLoadScene::loadingText).field("progressBar", &AsyncLoadScene::progressBar);
}

}  // namespace sr
