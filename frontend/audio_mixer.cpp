/*
 * Turns the world's audio sources into a list of voices and mixes those voices into mono samples.
 * Each update compares what the sources report with what has already been started, adds voices for
 * what is new, drops those whose source went quiet, and bends a looping engine sound to its
 * vehicle's motion. Mixing moves the voices along, and feeding the device mixes just the samples
 * its queue lacks. Updating before feeding lets a new sound into the very next samples queued.
 */
#include "frontend/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "engine/components.h"
#include "engine/vehicle/chase_camera_impl.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"
#include "frontend/sound_synth.h"

namespace sr {

namespace {
// A drop in speed larger than this between two frames is no brake's doing: the vehicle hit
// something (braking takes off at most 0.2 m/s a frame).
constexpr float impact_drop = 1.5f;
// Braking at more than this speed squeals.
constexpr float squeal_speed = 5.0f;

// The vehicle a source sounds the engine of: one on the source's object or above it, or the
// one the object's chase camera follows.
const VehicleDrive* vehicle_of(const GameObject& o) {
    // The nearest drive wins: the object itself is tried first, then each parent up to the root.
    for (const GameObject* p = &o; p; p = p->parent().get())
        if (auto* drive = p->find_component<VehicleDrive>()) return drive;
    if (auto* chase = o.find_component<ChaseCameraImpl>())
        if (GameObject* target = chase->target().get(); target && target->active_in_hierarchy())
            return target->find_component<VehicleDrive>();
    return nullptr;
}

// About four frames of sound queued ahead: enough to ride out a late frame, short enough
// that a horn answers the key at once.
constexpr int queue_target_samples = AudioMixer::sample_rate / 15;
}  // namespace

AudioMixer::AudioMixer(const Assets& assets)
    : assets_(assets), brake_clip_(assets.find_sound("brake_squeal")), crash_clip_(assets.find_sound("crash")) {}

AudioMixer::~AudioMixer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool AudioMixer::open_device() {
    if (device_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "schoolrun: no audio (" << SDL_GetError() << "); the game runs silent\n";
        return false;
    }
    if (SDL_GetNumAudioDevices(0) == 0) {
        std::cerr << "schoolrun: no audio device; the game runs silent\n";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts to the hardware's format itself, so mix can rely on
    // mono floats at sample_rate and the obtained spec needs no check.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        std::cerr << "schoolrun: no audio device (" << SDL_GetError() << "); the game runs silent\n";
        return false;
    }
    // SDL opens a device paused; queued samples would not play without this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// The reference stays good while other clips are added, because a std::map does not move its
// elements.
const std::vector<float>& AudioMixer::samples_of(int clip) {
    auto it = samples_.find(clip);
    if (it == samples_.end())
        it = samples_.emplace(clip, synthesise(assets_.sound(AudioClip{clip}), sample_rate)).first;
    return it->second;
}

bool AudioMixer::is_music(int clip) const {
    const std::string& name = assets_.sound_name(AudioClip{clip});
    // The length test comes first because size() - 6 is unsigned and would wrap for a shorter
    // name.
    return name.size() >= 6 && name.compare(name.size() - 6, 6, "_music") == 0;
}

void AudioMixer::update(const World& world) {
    std::set<SourceId> sounding;
    std::set<OneShotId> present;
    std::set<SourceId> own_playing;
    world.for_each_active<AudioSourceImpl>([&](const AudioSourceImpl& source) {
        SourceId id{source.game_object().id(), source.component_index()};
        if (!source.enabled()) return;
        sounding.insert(id);
        std::map<std::pair<std::int64_t, int>, int> ordinals;
        for (const auto& shot : source.one_shots) {
            if (!shot.clip.valid()) continue;
            // Two identical shots with the same start time get ordinals 0 and 1, so their keys
            // differ and both receive a voice.
            int ordinal = ordinals[{shot.start_real_ns, shot.clip.id}]++;
            OneShotId key{.source = id, .start_real_ns = shot.start_real_ns, .clip = shot.clip.id, .ordinal = ordinal};
            present.insert(key);
            if (heard_.insert(key).second)
                voices_.push_back(
                    {.source = id, .clip = shot.clip.id, .volume = source.volume, .music = is_music(shot.clip.id)});
        }
        if (source.playing && source.clip.valid()) {
            own_playing.insert(id);
            // The insert succeeds only on the first update that finds the clip playing, so a clip
            // that has run out is not restarted while its source still reports playing.
            if (own_started_.insert(id).second)
                voices_.push_back({.source = id,
                                   .clip = source.clip.id,
                                   .volume = source.volume,
                                   .loop = source.loop,
                                   .own_clip = true,
                                   .music = is_music(source.clip.id)});
            // Runs after the voice was added above, so a new engine loop has its pitch set before
            // it is first mixed.
            if (source.loop)
                if (const VehicleDrive* drive = vehicle_of(source.object())) follow_vehicle(id, *drive, source.volume);
        }
    });
    // A source that is off, gone or has stopped its own clip falls silent now.
    std::erase_if(voices_, [&](const Voice& v) {
        if (!sounding.count(v.source)) return true;
        return v.own_clip && !own_playing.count(v.source);
    });
    // Forgetting a shot its source no longer lists keeps the set small; a voice already started
    // for it plays on to its end.
    std::erase_if(heard_, [&](const OneShotId& k) { return !present.count(k); });
    std::erase_if(own_started_, [&](const SourceId& s) { return !own_playing.count(s); });
    // An engine started again later begins from a remembered speed of zero, so an old speed cannot
    // pass for a crash.
    std::erase_if(motion_, [&](const auto& m) { return !own_playing.count(m.first); });
}

void AudioMixer::follow_vehicle(const SourceId& id, const VehicleDrive& drive, float base_volume) {
    // The engine's loop: a low idle at rest, rising with speed, and harder under throttle.
    float pace = std::clamp(std::abs(drive.speed()) / std::max(drive.max_speed, 1.0f), 0.0f, 1.0f);
    float push = drive.throttle() ? 1.0f : 0.0f;
    for (auto& v : voices_)
        if (v.source == id && v.own_clip) {
            // At half of a top speed of 1 or more, under throttle, pitch is 0.75 + 0.55 + 0.2 =
            // 1.5 and the volume factor 0.45 + 0.2 + 0.25 = 0.9.
            v.pitch = 0.75f + 1.1f * pace + 0.2f * push;
            v.volume = base_volume * (0.45f + 0.4f * pace + 0.25f * push);
        }
    Motion& m = motion_[id];
    float speed = std::abs(drive.speed());
    float drop = m.speed - speed;
    // A drop of 4 sounds at volume 0.4; one of 1.6 is raised to 0.2, and anything past 10 stays at
    // 1.
    if (drop > impact_drop && crash_clip_.valid())
        voices_.push_back({.source = id, .clip = crash_clip_.id, .volume = std::clamp(drop / 10.0f, 0.2f, 1.0f)});
    // The signed speed keeps a reversing vehicle from squealing, and the flag holds until the
    // brake is released.
    if (drive.braking() && drive.speed() > squeal_speed && !m.squealed && brake_clip_.valid()) {
        voices_.push_back(
            {.source = id, .clip = brake_clip_.id, .volume = std::clamp(speed / drive.max_speed, 0.3f, 1.0f)});
        m.squealed = true;
    }
    if (!drive.braking()) m.squealed = false;
    m.speed = speed;
}

std::vector<AudioMixer::VoiceState> AudioMixer::voices() const {
    std::vector<VoiceState> out;
    for (const auto& v : voices_)
        out.push_back({.clip = assets_.sound_name(AudioClip{v.clip}), .pitch = v.pitch, .volume = v.volume});
    return out;
}

void AudioMixer::mix(float* out, int count) {
    std::fill(out, out + count, 0.0f);
    if (paused_) return;
    for (auto& voice : voices_) {
        const auto& samples = samples_of(voice.clip);
        if (samples.empty()) {
            // With looping off, position 0 already counts as the end of an empty clip, so the
            // sweep below removes the voice.
            voice.loop = false;
            continue;
        }
        float volume = (voice.music ? music_silenced_ : sounds_silenced_) ? 0.0f : voice.volume;
        const auto size = static_cast<double>(samples.size());
        for (int i = 0; i < count; ++i) {
            if (voice.position >= size) {
                if (!voice.loop) break;
                // Subtracting the length keeps the fraction, so a loop played at an uneven pitch
                // does not drift: in 1000 samples, 1000.5 becomes 0.5.
                voice.position -= size;
            }
            out[i] += samples[static_cast<std::size_t>(voice.position)] * volume;
            voice.position += voice.pitch;
        }
    }
    // Clamped only after all voices are summed, since several loud ones together can pass 1.
    for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(voices_, [&](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(samples_of(v.clip).size());
    });
}

void AudioMixer::set_paused(bool paused) {
    // Only the change into pause clears the queue, which would otherwise play out its last
    // samples.
    if (paused && !paused_ && device_ != 0) SDL_ClearQueuedAudio(device_);
    paused_ = paused;
}

void AudioMixer::feed_device() {
    if (device_ == 0 || paused_) return;
    auto queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
    // The target is 44100 / 15 = 2940 samples, so with 1000 still queued 1940 are mixed.
    int wanted = queue_target_samples - queued;
    if (wanted <= 0) return;
    std::vector<float> buffer(static_cast<std::size_t>(wanted));
    mix(buffer.data(), wanted);
    SDL_QueueAudio(device_, buffer.data(), static_cast<std::uint32_t>(buffer.size() * sizeof(float)));
}

}  // namespace sr
