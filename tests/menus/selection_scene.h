/*
 * Turns one Screen row into a running menu scene. register_screen stores a builder for the row
 * under its scene name, open loads that scene and runs a frame, and the builder makes the canvas,
 * items and buttons before it hands them to the screen behaviour. Tests call register_screen
 * first, put stored values in place next and call open last. The helpers then read results back by
 * object path, counting items from 1.
 */
#pragma once
// Fixture scenes for the four selection screens, built as a scene file would build them:
// the screen behaviour's fields set by name through its reflection table.
#include <string>
#include <vector>

#include "tests/menus/engine_fixture.h"

namespace sr::tests {

// The strings are matched by name at run time, so a misspelt one compiles and fails only when the
// scene is built or used.
struct Screen {
    const char* scene;
    const char* cls;
    const char* list_field;
    int items;
    const char* button_field;
    const char* handler;
    const char* unlock_class;
    const char* unlock_key;
    const char* choice_key;
    const char* next;
    const char* back;
    // Unlock value that opens every item.
    int all_open;
};

// The initialisers are positional: two swapped strings would still compile. In the four rows, next
// and back link neighbouring scenes, and all_open equals items.
inline const Screen level_screen{
    "LevelSelection_sir", "LevelSelection", "Level",   8,           "levelunlockButton", "OnLevelSelect",
    "UnlockLevel",        "UnlockLevels",   "LevelNo", "CarSelect", "Main_Menu",         8};
inline const Screen car_screen{"CarSelect", "CarSelection", "Car",   7,           "carunlockButton",    "OnCarSelect",
                               "UnlockCar", "UnlockCars",   "CarNo", "SkySelect", "LevelSelection_sir", 7};
inline const Screen sky_screen{"SkySelect",    "SkySelection",  "Sky",       2,
                               "UnlockButton", "OnSkySelect",   "UnlockSky", "UnlockSky",
                               "SkyNo",        "WeatherSelect", "CarSelect", 2};
inline const Screen weather_screen{"WeatherSelect", "WeatherSelection", "Weather",       2,
                                   "UnlockButton",  "OnWeatherSelect",  "UnlockWeather", "UnlockWeather",
                                   "WeatherNo",     "Zorv City",        "SkySelect",     2};

// Serves as a suffix for parameterised test names, so it must be unique and hold only letters,
// digits and underscores.
inline std::string screen_name(const Screen& s) { return s.cls; }

class SelectionFixture : public EngineFixture {
protected:
    // Item images start dark, so that the white tint of a tap shows.
    static constexpr Color authored{0.2f, 0.2f, 0.2f, 1.0f};

    // Registers the screen's scene and an empty scene under every other name of the menu flow.
    void register_screen(const Screen& s) {
        // The empty scenes give next and back something to load. The screen's own name is left
        // out, as it gets the real builder below.
        for (const char* name :
             {"Main_Menu", "LevelSelection_sir", "CarSelect", "SkySelect", "WeatherSelect", "Zorv City"})
            if (std::string(name) != s.scene) empty_scene(name);
        // The builder keeps a reference to s, so the Screen must outlive the registration; the
        // constants above do, a temporary would not.
        engine.register_scene(s.scene, [this, &s](Engine&) { build_screen(s); });
    }

    void open(const Screen& s) {
        engine.open_scene(s.scene);
        engine.run_frame();
    }

    std::string item_path(int no) { return "Canvas/Item" + std::to_string(no); }
    // Which items are open, item 1 first.
    std::vector<bool> open_items(const Screen& s) {
        std::vector<bool> result;
        for (int no = 1; no <= s.items; ++no) result.push_back(!active(item_path(no) + "/Lock"));
        return result;
    }
    // first_open(1, 8) gives one true and seven false. A count above items is capped, and a
    // negative one opens nothing.
    static std::vector<bool> first_open(int open, int items) {
        std::vector<bool> result(static_cast<std::size_t>(items), false);
        for (int i = 0; i < open && i < items; ++i) result[static_cast<std::size_t>(i)] = true;
        return result;
    }
    Color item_color(int no) { return engine.find(item_path(no))->get_component<Image>()->color(); }

private:
    // V is deduced from the argument and must be the field's exact type: the write goes through an
    // untyped address, which the check above it guards.
    template <class V>
    static void set_field(Behaviour& b, const char* name, V value) {
        const FieldInfo* f = class_info_of(b).find_field(name);
        if (!f || f->type != field_type_of<V>())
            throw EngineError(std::string("fixture: ") + class_info_of(b).name + " has no field " + name +
                              " of that kind");
        *static_cast<V*>(f->address(b)) = std::move(value);
    }

    void build_screen(const Screen& s) {
        main_camera_object();
        Ref<GameObject> canvas = make("Canvas");
        Ref<GameObject> screen = make("Screen");
        std::vector<Ref<GameObject>> items;
        for (int no = 1; no <= s.items; ++no) {
            Ref<GameObject> item = make("Item" + std::to_string(no), canvas);
            item->add_component<ImageImpl>().set_color(authored);
            make("Lock", item);
            // The item's number travels as text, so Item3 calls the handler with "3".
            bind(item, screen, s.cls, s.handler, std::to_string(no));
            items.push_back(item);
        }
        Ref<GameObject> unlock = make("Unlock", canvas);
        engine.world().add_behaviour(*unlock.get(), *BehaviourRegistry::instance().find(s.unlock_class));
        bind(unlock, unlock, s.unlock_class, "ClickUnlockButton");
        Ref<GameObject> loading = make("Loading", canvas, false);
        Ref<GameObject> back = make("Back", canvas);
        animation(back, {"BackAnim"});
        bind(back, screen, s.cls, "onBack");
        Ref<GameObject> no_video = make("NoVideo", canvas);

        // The behaviour is added after the objects its fields refer to; the bindings above need
        // only its class name.
        Behaviour& b = engine.world().add_behaviour(*screen.get(), *BehaviourRegistry::instance().find(s.cls));
        set_field(b, s.list_field, items);
        set_field(b, s.button_field, unlock);
        set_field(b, "Loading", loading);
        set_field(b, "Back", back);
        set_field(b, "butsound", sound("click"));
        set_field(b, "novideoDialouge", no_video);
    }
};

}  // namespace sr::tests
