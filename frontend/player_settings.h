#pragma once
// The player's settings, kept in the progress store, applied to the window's sound and the
// simulated host's interstitials every frame, so a change in the settings dialog takes
// effect at once. A command-line flag given for this run wins over the stored setting.
#include <optional>

#include "engine/host/desktop_host.h"

namespace sr {

class AudioMixer;
class Engine;

struct SettingOverrides {
    bool mute = false;                        // --mute: no sound at all
    std::optional<InterstitialMode> adverts;  // --adverts given
};

void apply_player_settings(Engine& engine, const SettingOverrides& overrides, AudioMixer& mixer);

}  // namespace sr
