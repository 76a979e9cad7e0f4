/*
 * Switches the audio source on ZorvCam off and on, and plays hornsound through the one on Horn.
 * Each call looks its source up again, so no handle has to be set before the first call. Muting
 * leaves the horn audible as long as the two fields lead to different sources.
 */
#include "scene_setup/sound_manager.h"

namespace sr {

void SoundManager::soundoff() { ZorvCam->get_component<AudioSource>()->set_enabled(false); }

void SoundManager::soundon() { ZorvCam->get_component<AudioSource>()->set_enabled(true); }

void SoundManager::hornsounds() { Horn->get_component<AudioSource>()->play_one_shot(hornsound); }

void SoundManager::describe(Describe<SoundManager>& d) {
    d.field("Horn", &SoundManager::Horn)
        .field("hornsound", &SoundManager::hornsound)
        .field("ZorvCam", &SoundManager::ZorvCam)
        .method("soundoff", &SoundManager::soundoff)
        .method("soundon", &SoundManager::soundon)
        .method("hornsounds", &SoundManager::hornsounds)
        .need(field("Horn").component<AudioSource>())
        .need(field("ZorvCam").component<AudioSource>());
}

}  // namespace sr
