// The stored settings applied to the window each frame: music and sounds silenced apart, the
// interstitials capped or none, and the command line's flags winning for the run.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include "frontend/player_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "frontend/audio_mixer.h"
#include "scene_helpers/own_keys.h"

namespace sr::tests {
namespace {

// A scene with one looping tune and one silent horn, heard through a mixer that writes into a
// buffer, so that loudness can be measured as the peak sample.
class PlayerSettings : public ::testing::Test {
protected:
    PlayerSettings() {
        engine.register_scene("Radio", [this](Engine& e) {
            auto& music = e.create_object("Music")->add_component<AudioSourceImpl>();
            music.clip = tune;
            music.loop = true;
            music.playing = true;
            e.create_object("Horn")->add_component<AudioSourceImpl>();
        });
        engine.open_scene("Radio");
        engine.run_frame();
    }
    // The loudest sample of the next 0.05 s with the horn pressed (or not).
    float loudest(bool horn) {
        // The order matters: the horn is pressed, the settings are applied, the mixer takes up the
        // state of the world, and only then are samples mixed, so the block measured already obeys
        // the settings.
        if (horn) engine.find("Horn")->find_component<AudioSourceImpl>()->play_one_shot(beep);
        apply_player_settings(engine, overrides, mixer);
        mixer.update(engine.world());
        std::vector<float> out(AudioMixer::sample_rate / 20);
        mixer.mix(out.data(), static_cast<int>(out.size()));
        float p = 0;
        for (float v : out) p = std::max(p, std::abs(v));
        return p;
    }

    // Declaration order counts: the clips and the mixer are built from the engine's assets, so the
    // engine comes first. All of them exist before the constructor's body registers the scene that
    // uses the tune.
    Engine engine;
    AudioClip tune = engine.assets().add_sound("radio_music", SoundRecipe{Wave::Square, 220, 0, 1.0f, 0.2f, {}});
    AudioClip beep = engine.assets().add_sound("beep", SoundRecipe{Wave::Square, 440, 0, 0.1f, 0.3f, {}});
    AudioMixer mixer{engine.assets()};
    SettingOverrides overrides;
};

TEST_F(PlayerSettings, MusicAndSoundsAreSilencedApart) {
    // The tune peaks at 0.2 and the beep at 0.3. The beep has twice the tune's frequency, so their
    // crests meet within the block and both together reach 0.5. With music off 0.3 is left, with
    // sounds off 0.2, and mute gives 0 although neither setting is stored as off.
    struct Case {
        int music_off, sounds_off;
        bool mute;
        float alone, with_horn;  // the music alone; the music and the horn together
    } cases[] = {{0, 0, false, 0.2f, 0.5f},
                 {1, 0, false, 0.0f, 0.3f},
                 {0, 1, false, 0.2f, 0.2f},
                 {1, 1, false, 0.0f, 0.0f},
                 {0, 0, true, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music off " << c.music_off << ", sounds off " << c.sounds_off << ", --mute "
                                        << c.mute);
        engine.store().set(own_keys::music_off, c.music_off);
        engine.store().set(own_keys::sounds_off, c.sounds_off);
        overrides.mute = c.mute;
        // The music is measured alone first, since a horn already sounding would spill into that
        // block.
        EXPECT_NEAR(loudest(false), c.alone, 1e-3f);
        EXPECT_NEAR(loudest(true), c.with_horn, 1e-3f);
        engine.run_frames(10);  // the horn's one-shot is over
        // Mixes and discards a further stretch, twenty times the measured block, so that no tail
        // of the horn reaches the next row's measurement.
        std::vector<float> rest(AudioMixer::sample_rate);
        mixer.mix(rest.data(), static_cast<int>(rest.size()));
    }
}

TEST_F(PlayerSettings, AdvertsSettingChoosesTheCapAndTheFlagWinsForTheRun) {
    InterstitialCap cap{5'000'000'000, 1'000'000'000};
    engine.host().set_interstitials(InterstitialMode::Capped, cap);
    // Without a flag the stored value decides: 1 gives None and 0 gives Capped. A flag wins either
    // way, so a stored 1 with the flag Capped still gives Capped.
    struct Case {
        int adverts_off;
        std::optional<InterstitialMode> flag;
        InterstitialMode expected;
    } cases[] = {{1, std::nullopt, InterstitialMode::None},
                 {0, std::nullopt, InterstitialMode::Capped},
                 {1, InterstitialMode::Capped, InterstitialMode::Capped},
                 {0, InterstitialMode::All, InterstitialMode::All},
                 {0, InterstitialMode::None, InterstitialMode::None}};
    for (const auto& c : cases) {
        engine.store().set(own_keys::adverts_off, c.adverts_off);
        overrides.adverts = c.flag;
        // The engine is shared by the rows, so each starts from the mode the last one left. The
        // second row must bring None back to Capped.
        apply_player_settings(engine, overrides, mixer);
        EXPECT_EQ(engine.host().interstitial_mode(), c.expected) << "stored " << c.adverts_off;
        EXPECT_EQ(engine.host().interstitial_cap().gap_ns, cap.gap_ns) << "the cap from the settings file stays";
    }
}

}  // namespace
}  // namespace sr::tests
#endif
