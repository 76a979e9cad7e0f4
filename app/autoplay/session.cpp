/*
 * Finds objects by path in the running engine, taps them and runs frames until a condition holds.
 * A failed tap or wait throws an AutoplayError whose message begins with the current scene's name,
 * so it tells where the run stopped.
 */
#include "app/autoplay/session.h"

#include "engine/engine.h"

namespace sr::autoplay {

std::string Session::scene() const { return engine_.active_scene_name(); }

Ref<GameObject> Session::find(const std::string& path) const { return engine_.find(path); }

bool Session::active(const std::string& path) const {
    GameObject* o = engine_.find(path).get();
    return o && o->active_in_hierarchy();
}

void Session::click(const std::string& path) {
    Ref<GameObject> button = find(path);
    if (!button) throw AutoplayError("in \"" + scene() + "\": no button " + path);
    // Kept apart from the missing case, so the message tells a wrong path from a button that
    // exists but is inactive.
    if (!button->active_in_hierarchy())
        throw AutoplayError("in \"" + scene() + "\": the button " + path + " is not shown");
    engine_.click(button);
}

void Session::wait_for(const std::function<bool()>& condition, float max_seconds, const std::string& what) {
    // The message cuts the limit to whole seconds: 2.5 reads as "2 s".
    if (!engine_.run_until(condition, max_seconds))
        throw AutoplayError("in \"" + scene() + "\": " + what + " did not happen within " +
                            std::to_string(static_cast<int>(max_seconds)) + " s");
}

void Session::wait_for_scene(const std::string& name, float max_seconds) {
    wait_for([&] { return scene() == name; }, max_seconds, "the scene \"" + name + "\"");
    // One frame, so that the new scene's behaviours have started.
    engine_.run_frame();
}

void Session::frames(int count) { engine_.run_frames(count); }

}  // namespace sr::autoplay
