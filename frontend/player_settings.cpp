/*
 * Merges this run's flags with the stored switches and hands the result to the mixer and the host.
 */
#include "frontend/player_settings.h"

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "frontend/audio_mixer.h"
#include "scene_helpers/own_keys.h"

namespace sr {

void apply_player_settings(Engine& engine, const SettingOverrides& overrides, AudioMixer& mixer) {
    const ProgressStore& store = engine.store();
    mixer.set_silenced(overrides.mute || store.get(own_keys::music_off) != 0,
                       overrides.mute || store.get(own_keys::sounds_off) != 0);
    DesktopHost& host = engine.host();
    // A given flag wins; without one, a nonzero stored switch means None and zero means Capped.
    InterstitialMode mode = overrides.adverts.value_or(
        store.get(own_keys::adverts_off) != 0 ? InterstitialMode::None : InterstitialMode::Capped);
    // The host is set only when the mode differs, and keeps its current cap.
    if (mode != host.interstitial_mode()) host.set_interstitials(mode, host.interstitial_cap());
}

}  // namespace sr
