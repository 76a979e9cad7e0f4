#pragma once
// A headless engine with the game's behaviours registered and the trace recorded, plus the
// few builders the menu and scene-setup fixture scenes share.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ads/register_ads.h"
#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/store/progress_store.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "menus/register_menus.h"
#include "scene_setup/register_scene_setup.h"
#include "tests/trace_query.h"

namespace sr::tests {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        register_ads_behaviours(BehaviourRegistry::instance());
        register_menus_behaviours(BehaviourRegistry::instance());
        register_scene_setup_behaviours(BehaviourRegistry::instance());
        engine.trace().set_recording(true);
    }

    Engine engine;

    Ref<GameObject> make(std::string name, Ref<GameObject> parent = {}, bool active = true) {
        return engine.create_object(std::move(name), parent, active);
    }

    // A behaviour of a registered class, as the scene loader adds one.
    template <class T>
    T& add(Ref<GameObject> object) {
        return object->add_component<T>();
    }

    AudioClip sound(const std::string& name) {
        AudioClip found = engine.assets().find_sound(name);
        return found.valid() ? found : engine.assets().add_sound(name, SoundRecipe{});
    }
    Material material(const std::string& name) {
        Material found = engine.assets().find_material(name);
        return found.valid() ? found : engine.assets().add_material(name, SkyMaterial{});
    }
    Mesh mesh(const std::string& name) {
        Mesh found = engine.assets().find_mesh(name);
        return found.valid() ? found : engine.assets().add_mesh(name, MeshAsset{});
    }
    AnimationImpl& animation(Ref<GameObject> object, std::initializer_list<const char*> clips) {
        auto& player = object->add_component<AnimationImpl>();
        for (const char* clip : clips) {
            int id = engine.assets().find_clip(clip);
            if (id < 0) id = engine.assets().add_clip(clip, ClipAsset{});
            player.add_clip(clip, id);
        }
        return player;
    }
    // The main camera, with the audio source the menus click on.
    Ref<GameObject> main_camera_object() {
        Ref<GameObject> camera = make("Main Camera");
        camera->set_tag("MainCamera");
        camera->add_component<CameraImpl>().main = true;
        camera->add_component<AudioSourceImpl>();
        return camera;
    }
    // A scene with nothing but a camera, where a screen's buttons lead.
    void empty_scene(const std::string& name) {
        engine.register_scene(name, [this](Engine&) { main_camera_object(); });
    }
    // A button whose tap calls one listed method.
    void bind(Ref<GameObject> button, Ref<GameObject> target, std::string class_name, std::string method,
              std::string arg = {}) {
        auto* b = button->find_component<Button>();
        if (!b) b = &button->add_component<Button>();
        b->on_click.push_back(Button::Handler{"", target, std::move(class_name), std::move(method), std::move(arg)});
    }

    // Recorded events of a name with every given field: count("clip", {{"path", "Canvas/Back"}}).
    int count(std::string_view event, trace_query::Fields fields = {}) {
        return trace_query::count(engine.trace(), event, fields);
    }
    // The text of every error the engine reported, in order.
    std::vector<std::string> errors() { return trace_query::texts(engine.trace(), "error"); }

    bool active(std::string_view path) {
        Ref<GameObject> o = engine.find(path);
        return o && o->active_self();
    }
    std::int32_t stored(std::string_view key) { return engine.store().get(key); }
};

}  // namespace sr::tests
