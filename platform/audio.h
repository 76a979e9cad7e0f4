#pragma once
// Audio clips and audio sources.
#include "platform/scene.h"

namespace sr {

// A sound asset by name, declared in the content files.
struct AudioClip {
    int id = -1;
    bool valid() const { return id >= 0; }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

class AudioSource : public Component {
public:
    // Plays the clip once; plays overlap. A disabled source or one on an inactive object
    // stays silent (the play is still traced as "one_shot").
    void play_one_shot(AudioClip clip);
    // Disabling silences what the source plays; its clip and loop settings are kept.
    // Traced as "source_enabled".
    void set_enabled(bool enabled);
    bool enabled() const { return enabled_; }

protected:
    bool enabled_ = true;
};

}  // namespace sr
