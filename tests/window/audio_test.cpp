// Sounds made from their recipes, and the mixer following the audio sources: one-shots
// overlap, a switched-off source falls silent at once, a looping clip keeps going.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "frontend/audio_mixer.h"
#include "frontend/sound_synth.h"

namespace sr::tests {
namespace {

constexpr int rate = AudioMixer::sample_rate;

float peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = ~std::size_t{0}) {
    float p = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) p = std::max(p, std::abs(samples[i]));
    return p;
}

int zero_crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

TEST(SoundSynth, RecipesGiveTheirLengthLoudnessAndPitch) {
    SoundRecipe beep{Wave::Square, 440, 0, 0.1f, 0.5f, {}};
    auto b = synthesise(beep, rate);
    EXPECT_EQ(b.size(), 4410u);
    EXPECT_NEAR(peak(b), 0.5f, 1e-4f);

    // Notes play in turn; a note of frequency 0 is a rest.
    SoundRecipe tune{Wave::Sine, 0, 0, 0, 0.4f, {{440, 0.05f}, {0, 0.05f}, {660, 0.1f}}};
    auto t = synthesise(tune, rate);
    EXPECT_EQ(t.size(), static_cast<std::size_t>(std::lround(tune.length() * rate)));
    EXPECT_GT(peak(t, 0, 2205), 0.3f);
    EXPECT_EQ(peak(t, 2205, 4410), 0.0f);
    EXPECT_GT(peak(t, 4410), 0.3f);

    // A glide from 880 Hz down to 220 Hz: far more crossings at its start than at its end.
    SoundRecipe glide{Wave::Saw, 880, 220, 0.5f, 0.5f, {}};
    auto g = synthesise(glide, rate);
    std::size_t tenth = g.size() / 10;
    EXPECT_GT(zero_crossings(g, 0, tenth), 2 * zero_crossings(g, g.size() - tenth, g.size()));

    SoundRecipe hiss{Wave::Noise, 0, 0, 0.2f, 0.3f, {}};
    EXPECT_EQ(synthesise(hiss, rate), synthesise(hiss, rate));
    EXPECT_GT(peak(synthesise(hiss, rate)), 0.1f);
}

class Mixer : public ::testing::Test {
protected:
    Mixer() {
        engine.register_scene("Speakers", [](Engine& e) {
            for (const char* name : {"Left", "Right"}) {
                auto& source = e.create_object(name)->add_component<AudioSourceImpl>();
                source.clip = e.assets().find_sound("hum");
            }
        });
        engine.open_scene("Speakers");
        engine.run_frame();
    }
    AudioSourceImpl& source(const char* name) { return *engine.find(name)->find_component<AudioSourceImpl>(); }
    std::vector<float> mix(int count) {
        std::vector<float> out(static_cast<std::size_t>(count));
        mixer.mix(out.data(), count);
        return out;
    }

    Engine engine;
    AudioClip beep = engine.assets().add_sound("beep", SoundRecipe{Wave::Square, 440, 0, 0.1f, 0.3f, {}});
    AudioClip hum = engine.assets().add_sound("hum", SoundRecipe{Wave::Square, 110, 0, 0.05f, 0.2f, {}});
    AudioMixer mixer{engine.assets()};
};

TEST_F(Mixer, OneShotsOverlapInsteadOfCuttingEachOtherOff) {
    source("Left").play_one_shot(beep);
    mixer.update(engine.world());
    float single = peak(mix(1000));
    EXPECT_NEAR(single, 0.3f, 1e-3f);

    source("Left").play_one_shot(beep);  // a second press while the first still sounds
    source("Left").play_one_shot(beep);
    mixer.update(engine.world());
    EXPECT_EQ(mixer.voice_count(), 3);
    EXPECT_NEAR(peak(mix(1000)), 0.9f, 1e-3f);
    // Updating again starts nothing twice.
    mixer.update(engine.world());
    EXPECT_EQ(mixer.voice_count(), 3);
    mix(rate);  // long past the end
    EXPECT_EQ(mixer.voice_count(), 0);
}

TEST_F(Mixer, SwitchedOffSourceFallsSilentAtOnce) {
    struct Case {
        const char* how;
        void (*switch_off)(GameObject&);
    };
    const Case cases[] = {
        {"source disabled", [](GameObject& o) { o.find_component<AudioSourceImpl>()->set_enabled(false); }},
        {"object switched off", [](GameObject& o) { o.set_active(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject& left = *engine.find("Left");
        left.set_active(true);
        left.find_component<AudioSourceImpl>()->set_enabled(true);
        source("Left").play_one_shot(beep);
        source("Right").play_one_shot(beep);
        mixer.update(engine.world());
        mix(100);
        c.switch_off(left);
        mixer.update(engine.world());
        EXPECT_EQ(mixer.voice_count(), 1);  // the other speaker plays on
        EXPECT_NEAR(peak(mix(1000)), 0.3f, 1e-3f);
        mix(rate);
    }
}

// While the game is paused its sounds stand still and go on afterwards from where they were.
TEST_F(Mixer, PausedMixerIsSilentAndResumesEachVoiceWhereItStood) {
    source("Left").play_one_shot(beep);  // 0.1 s of sound
    mixer.update(engine.world());
    std::vector<float> whole = mix(rate / 10);
    source("Right").play_one_shot(beep);
    mixer.update(engine.world());
    std::vector<float> first = mix(1000);
    mixer.set_paused(true);
    EXPECT_EQ(peak(mix(rate)), 0.0f);
    EXPECT_EQ(mixer.voice_count(), 1);
    mixer.set_paused(false);
    std::vector<float> rest = mix(rate / 10 - 1000);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, whole);
    mix(rate);
    EXPECT_EQ(mixer.voice_count(), 0);
}

TEST_F(Mixer, PlayingLoopKeepsSoundingUntilTheSourceStops) {
    AudioSourceImpl& hum_source = source("Right");
    hum_source.loop = true;
    hum_source.playing = true;
    mixer.update(engine.world());
    mix(rate);  // twenty times the clip's length
    EXPECT_EQ(mixer.voice_count(), 1);
    EXPECT_GT(peak(mix(500)), 0.15f);
    hum_source.playing = false;
    mixer.update(engine.world());
    EXPECT_EQ(peak(mix(500)), 0.0f);
}

}  // namespace
}  // namespace sr::tests
#endif
