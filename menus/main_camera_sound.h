#pragma once
// Button clicks of the menus sound on the main camera's audio source.
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/scene.h"

namespace sr {

// The scene must have a main camera with an audio source; a missing one is an engine error
// naming the handle, which the scene check prevents.
inline void play_on_main_camera(AudioClip clip) {
    Ref<Camera> camera = main_camera();
    camera->object().get_component<AudioSource>()->play_one_shot(clip);
}

}  // namespace sr
