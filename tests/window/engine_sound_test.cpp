// The vehicle's sounds in the real gameplay scene, as the mixer plays them: the engine's loop
// rising in pitch and volume with speed and throttle, a squeal on hard braking, a crash as
// loud as the impact was hard, and the door at a stop.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include <string>

#include "engine/input.h"
#include "engine/vehicle/vehicle_drive.h"
#include "frontend/audio_mixer.h"
#include "game_rig.h"

namespace sr::tests {
namespace {

class EngineSound : public ::testing::Test {
protected:
    GameRig game{{{"CarNo", 7}, {"LevelNo", 1}, {"HintsSeen", 1}}};
    AudioMixer mixer{game.engine->assets()};
    void SetUp() override {
        game.engine->open_scene("Zorv City");
        frames(5);
    }
    // Frames as the window runs them: the mixer follows the world after each.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frames(1);
            mixer.update(game.engine->world());
            std::vector<float> out(AudioMixer::sample_rate / 60);
            mixer.mix(out.data(), static_cast<int>(out.size()));
        }
    }
    int count(const std::string& clip) {
        int n = 0;
        for (const auto& v : mixer.voices()) n += v.clip == clip;
        return n;
    }
    AudioMixer::VoiceState engine_voice() {
        for (const auto& v : mixer.voices())
            if (v.clip == "engine_hum") return v;
        ADD_FAILURE() << "no engine sound";
        return {};
    }
    VehicleDrive& drive() { return *game.object("BigBus").find_component<VehicleDrive>(); }
    Input& input() { return game.engine->input(); }
};

TEST_F(EngineSound, PitchAndVolumeRiseWithSpeedAndThrottle) {
    AudioMixer::VoiceState idle = engine_voice();
    input().set_key("up", true);
    frames(1);
    AudioMixer::VoiceState pressed = engine_voice();
    EXPECT_GT(pressed.volume, idle.volume) << "the throttle alone is heard";
    frames(40);
    AudioMixer::VoiceState faster = engine_voice();
    frames(60);
    AudioMixer::VoiceState fastest = engine_voice();
    ASSERT_GT(drive().speed(), 8.0f);
    EXPECT_GT(faster.pitch, pressed.pitch);
    EXPECT_GT(fastest.pitch, faster.pitch) << "higher with every bit of speed";
    EXPECT_GT(fastest.volume, faster.volume);
    input().set_key("up", false);
    frames(1);
    EXPECT_LT(engine_voice().pitch, fastest.pitch) << "off the throttle the engine drops";
}

TEST_F(EngineSound, HardBrakingSquealsOnceAndGentleSlowingDoesNot) {
    input().set_key("up", true);
    frames(100);
    input().set_key("up", false);
    frames(10);  // rolling: no squeal
    EXPECT_EQ(count("brake_squeal"), 0);
    input().set_key("down", true);
    frames(3);
    EXPECT_EQ(count("brake_squeal"), 1) << "braking hard at speed";
    frames(10);
    EXPECT_LE(count("brake_squeal"), 1) << "one squeal per braking";
}

TEST_F(EngineSound, CrashIsAsLoudAsTheImpactIsHard) {
    // Drives into the building north of the road at two speeds; the crash is louder when faster.
    float loudness[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        GameObject& bus = game.object("BigBus");
        bus.set_rotation(Quat::from_yaw(0));
        bus.set_position({150, 0, 80});
        frames(30);
        input().set_key("up", true);
        float fastest = 0;
        for (int i = 0; i < 600 && loudness[run] == 0; ++i) {
            frames(1);
            fastest = std::max(fastest, drive().speed());
            if (run == 0 && fastest > 5.0f) input().set_key("up", false);
            for (const auto& v : mixer.voices())
                if (v.clip == "crash") loudness[run] = v.volume;
        }
        input().set_key("up", false);
        frames(60);
    }
    EXPECT_GT(loudness[0], 0.0f) << "a crash sounds";
    EXPECT_GT(loudness[1], loudness[0]) << "a harder hit is louder";
}

TEST_F(EngineSound, DoorSoundsWhenTheDoorOpensAtAStop) {
    GameObject& bus = game.object("BigBus");
    GameObject& stop = game.object("Levels/Level1/Zones/Stop0");
    bus.set_position(stop.position());
    int doors = 0;
    for (int i = 0; i < 300 && doors == 0; ++i) {
        frames(1);
        doors = count("door");
    }
    EXPECT_GE(doors, 1);
}

}  // namespace
}  // namespace sr::tests
#endif
