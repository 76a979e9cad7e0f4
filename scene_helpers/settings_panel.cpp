/*
 * Edits the player's settings in the store and applies the starting control scheme to a level.
 * Each SettingsPanel button writes its new value first and then has the captions rebuilt from the
 * store, so the panel holds no copy of its own. StartingControls reads the scheme number that
 * NextControls saved and reaches it by calling a named method on another behaviour.
 */
#include "scene_helpers/settings_panel.h"

#include "platform/store.h"
#include "scene_helpers/own_keys.h"

namespace sr {

namespace {

bool on(std::string_view key) { return store_get_int(key) != 0; }
// Any non-zero value counts as on, so a stored 5 flips to 0 and the next flip writes 1.
void flip(std::string_view key) { store_set_int(key, on(key) ? 0 : 1); }

}  // namespace

void SettingsPanel::Open() {
    Panel->set_active(true);
    // Rebuilt on each opening, since the captions otherwise change only when a button here is
    // pressed.
    show();
}

void SettingsPanel::Close() { Panel->set_active(false); }

void SettingsPanel::ToggleMusic() {
    flip(own_keys::music_off);
    show();
}

void SettingsPanel::ToggleSounds() {
    flip(own_keys::sounds_off);
    show();
}

void SettingsPanel::ToggleCamera() {
    flip(own_keys::north_up);
    show();
}

void SettingsPanel::NextControls() {
    std::int32_t scheme = store_get_int(own_keys::controls);
    // Steps 0, 1, 2 and back to 0; a stored number outside that range also goes to 0.
    store_set_int(own_keys::controls, scheme >= 0 && scheme < 2 ? scheme + 1 : 0);
    show();
}

void SettingsPanel::ToggleAdverts() {
    flip(own_keys::adverts_off);
    show();
}

void SettingsPanel::show() {
    // The music, sounds and adverts keys record "off", so a set flag shows Off or None and an
    // unwritten key shows the feature as on.
    MusicCaption->set_text(on(own_keys::music_off) ? "音乐 Music: 关 Off" : "音乐 Music: 开 On");
    SoundsCaption->set_text(on(own_keys::sounds_off) ? "音效 Sounds: 关 Off" : "音效 Sounds: 开 On");
    CameraCaption->set_text(on(own_keys::north_up) ? "视角 Camera: 北朝上 North-up"
                                                   : "视角 Camera: 车头朝上 Heading-up");
    const char* schemes[] = {"起始操控 Start with: 方向键 Arrows", "起始操控 Start with: 倾斜 Tilt",
                             "起始操控 Start with: 方向盘 Wheel"};
    std::int32_t scheme = store_get_int(own_keys::controls);
    // An out-of-range number is captioned as the arrows, matching StartingControls, which presses
    // nothing for it.
    ControlsCaption->set_text(schemes[scheme >= 0 && scheme <= 2 ? scheme : 0]);
    AdvertsCaption->set_text(on(own_keys::adverts_off) ? "插屏广告 Adverts: 无 None" : "插屏广告 Adverts: 限量 Capped");
}

void SettingsPanel::describe(Describe<SettingsPanel>& d) {
    d.field("Panel", &SettingsPanel::Panel)
        .field("MusicCaption", &SettingsPanel::MusicCaption)
        .field("SoundsCaption", &SettingsPanel::SoundsCaption)
        .field("CameraCaption", &SettingsPanel::CameraCaption)
        .field("ControlsCaption", &SettingsPanel::ControlsCaption)
        .field("AdvertsCaption", &SettingsPanel::AdvertsCaption)
        .method("Open", &SettingsPanel::Open)
        .method("Close", &SettingsPanel::Close)
        .method("ToggleMusic", &SettingsPanel::ToggleMusic)
        .method("ToggleSounds", &SettingsPanel::ToggleSounds)
        .method("ToggleCamera", &SettingsPanel::ToggleCamera)
        .method("NextControls", &SettingsPanel::NextControls)
        .method("ToggleAdverts", &SettingsPanel::ToggleAdverts);
}

void StartingControls::on_update() {
    // Once, in the first frame: every scheme switch has started (and put itself on the
    // arrows) before any frame hook runs.
    set_enabled(false);
    std::int32_t scheme = store_get_int(own_keys::controls);
    // Scheme 0 needs no press, because the level already begins on the arrows.
    if (scheme < 1 || scheme > 2) return;
    for (const auto& c : ChangeButton->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // Matched by registered class name, so this code needs no knowledge of the concrete type.
        if (!b || b->class_name() != ChangeClass) continue;
        // One call per step from the arrows: scheme 2 calls the method twice. A call that reports
        // failure ends the attempt.
        for (int i = 0; i < scheme; ++i)
            if (!b->call_method(ChangeMethod)) return;
        return;
    }
}

void StartingControls::describe(Describe<StartingControls>& d) {
    d.field("ChangeButton", &StartingControls::ChangeButton)
        .field("ChangeClass", &StartingControls::ChangeClass)
        .field("ChangeMethod", &StartingControls::ChangeMethod);
}

}  // namespace sr
