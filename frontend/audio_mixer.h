#pragma once
// The window's sound: follows the audio sources of the world each frame and mixes what they
// play into the audio device. One-shots overlap; a disabled source, or one on an inactive
// object, is silent at once. Without an audio device the game runs silent.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets.h"
#include "platform/ref.h"

namespace sr {

class VehicleDrive;
class World;

class AudioMixer {
public:
    static constexpr int sample_rate = 44100;

    explicit AudioMixer(const Assets& assets);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default audio device. With none, writes one line to standard error and
    // returns false; the mixer then keeps following the world without sounding.
    bool open_device();
    bool device_open() const { return device_ != 0; }

    // Starts voices for one-shots and source clips that began since the last update, and
    // drops the voices of sources that were disabled, switched off or destroyed.
    void update(const World& world);
    // Mixes the next `count` samples (mono, -1..1) and moves every voice on.
    void mix(float* out, int count);
    // Tops the device's queue up to a few frames' worth of sound.
    void feed_device();
    // While the game is paused its sounds stand still: the device falls silent at once, mix
    // gives silence and every voice stays where it was, to go on when unpaused.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    int voice_count() const { return static_cast<int>(voices_.size()); }

    // What each voice plays and how: its clip's name, its playback rate (1: as synthesised;
    // the engine's loop runs faster with speed and throttle) and its volume.
    struct VoiceState {
        std::string clip;
        float pitch = 1.0f;
        float volume = 1.0f;
    };
    std::vector<VoiceState> voices() const;

    // The player's settings: music (clips named "..._music") and every other sound can be
    // silenced apart. Silenced voices keep their place, so music resumes where it would be.
    void set_silenced(bool music, bool sounds) {
        music_silenced_ = music;
        sounds_silenced_ = sounds;
    }

private:
    struct SourceId {
        ObjectId object;
        std::uint32_t component = 0;
        friend bool operator<(const SourceId& a, const SourceId& b) {
            return std::tie(a.object.slot, a.object.generation, a.component) <
                   std::tie(b.object.slot, b.object.generation, b.component);
        }
        friend bool operator==(const SourceId&, const SourceId&) = default;
    };
    struct OneShotId {
        SourceId source;
        std::int64_t start_real_ns = 0;
        int clip = -1;
        int ordinal = 0;  // the same clip started twice in one frame plays twice
        friend bool operator<(const OneShotId& a, const OneShotId& b) {
            return std::tie(a.source, a.start_real_ns, a.clip, a.ordinal) <
                   std::tie(b.source, b.start_real_ns, b.clip, b.ordinal);
        }
    };
    struct Voice {
        SourceId source;
        int clip = -1;
        double position = 0;  // in samples; a voice played faster moves on by its pitch
        float volume = 1.0f;
        bool loop = false;
        bool own_clip = false;  // the source's own clip (not a one-shot)
        bool music = false;
        float pitch = 1.0f;
    };
    // What the mixer remembers of a vehicle between updates, for its brake and crash sounds.
    struct Motion {
        float speed = 0.0f;
        bool squealed = false;  // this braking has had its squeal
    };
    void follow_vehicle(const SourceId& id, const VehicleDrive& drive, float base_volume);

    const std::vector<float>& samples_of(int clip);
    bool is_music(int clip) const;

    const Assets& assets_;
    std::uint32_t device_ = 0;
    bool paused_ = false;
    std::map<int, std::vector<float>> samples_;  // synthesised once per clip
    std::vector<Voice> voices_;
    std::set<OneShotId> heard_;       // one-shots already given a voice
    std::set<SourceId> own_started_;  // sources whose own clip has been started
    std::map<SourceId, Motion> motion_;
    AudioClip brake_clip_{}, crash_clip_{};
    bool music_silenced_ = false;
    bool sounds_silenced_ = false;
};

}  // namespace sr
