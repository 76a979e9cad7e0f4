#pragma once
// The sound switch of the gameplay scene: mutes and unmutes the chase camera's sound and
// plays the horn. It keeps no state of its own; muting is the audio source's enabled flag.
#include "platform/audio.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class SoundManager : public Behaviour {
public:
    Ref<GameObject> Horn;     // carries the audio source the horn plays on
    AudioClip hornsound;      // the horn
    Ref<GameObject> ZorvCam;  // the chase camera's object, with the game sound's audio source

    // Disables the audio source on ZorvCam (pause and failure).
    void soundoff();
    // Enables it again (after resume).
    void soundon();
    // One horn play on Horn's audio source; plays overlap.
    void hornsounds();

    static void describe(Describe<SoundManager>& d);
};

}  // namespace sr
