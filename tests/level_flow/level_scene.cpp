/*
 * Builds the gameplay scene that the level flow's tests run against, and the engine that holds it.
 * make_engine only registers behaviours, scenes and aliases; the objects come into being when a
 * test opens the scene, so whatever the level set-up reads must be stored between those two steps.
 * The builder puts both level managers over one shared set of level objects, dialogs and sounds,
 * and the path in a trace event tells which manager acted. A reload goes through the same builder
 * with the same options. When a test lets go of the engine, the deleter turns recorded errors into
 * test failures.
 */
#include "tests/level_flow/level_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/register_ads.h"
#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/components.h"
#include "engine/trace.h"
#include "engine/vehicle/chase_camera_impl.h"
#include "level_flow/image_timer.h"
#include "level_flow/level_manage.h"
#include "level_flow/pause_button.h"
#include "level_flow/register_level_flow.h"
#include "platform/game_tables.h"
#include "platform/physics.h"
#include "scene_setup/sound_manager.h"

namespace sr::tests {
namespace {

Ref<GameObject> object(Engine& e, std::string name, Ref<GameObject> parent = {}, bool active = true) {
    return e.create_object(std::move(name), parent, active);
}

// A negative id means that no clip of this name is registered yet. The assets belong to the engine
// and not to the scene, so looking first keeps a reload from adding the clip again. An empty clip
// will do, since the tests look only for its name in the trace.
void add_player(Engine& e, Ref<GameObject> o, std::string_view clip) {
    int id = e.assets().find_clip(clip);
    if (id < 0) id = e.assets().add_clip(std::string(clip), ClipAsset{});
    o->add_component<AnimationImpl>().add_clip(std::string(clip), id);
}

void build(Engine& e, const LevelSceneOptions& options) {
    Assets& assets = e.assets();
    auto sound = [&](const char* name) {
        AudioClip clip = assets.find_sound(name);
        return clip.valid() ? clip : assets.add_sound(name, SoundRecipe{});
    };

    Ref<GameObject> bus = object(e, "Bus");
    // Gravity and contacts do not move a kinematic body, so the bus stays where it is put; the
    // tests compare its position for equality, once after 30 frames.
    bus->add_component<RigidBody>().set_kinematic(true);
    Ref<GameObject> car = object(e, "Car");
    car->add_component<RigidBody>();

    Ref<GameObject> starts = object(e, "Start");
    Ref<GameObject> levels = object(e, "Levels");
    // Both lists are ordered by level, with level n at index n - 1: level 3 has P3 and L3 at index
    // 2.
    std::vector<Ref<GameObject>> start_points, level_objects;
    for (int n = 1; n <= sr::game_tables().level_count(); ++n) {
        Ref<GameObject> p = object(e, "P" + std::to_string(n), starts);
        p->set_position(start_position(n));
        p->set_rotation(Quat::from_yaw(start_yaw(n)));
        start_points.push_back(p);
        // Level objects start switched off, so one that is on was switched on by a manager.
        level_objects.push_back(object(e, "L" + std::to_string(n), levels, false));
    }

    Ref<GameObject> camera = object(e, "ZorvCamera");
    camera->add_component<ChaseCameraImpl>();
    camera->add_component<AudioSourceImpl>();
    Ref<GameObject> horn = object(e, "Horn");
    horn->add_component<AudioSourceImpl>();
    Ref<GameObject> sound_object = object(e, "Sound");
    auto& switcher = sound_object->add_component<SoundManager>();
    switcher.Horn = horn;
    switcher.hornsound = sound("horn");
    switcher.ZorvCam = camera;

    Ref<GameObject> canvas = object(e, "Canvas");
    Ref<GameObject> ui_hide = object(e, "UI_Hide", canvas, false);
    Ref<GameObject> complete = object(e, "Complete", canvas, false);
    Ref<GameObject> backdrop = object(e, "Backdrop", canvas, false);
    Ref<GameObject> pause_box = object(e, "PauseBox", canvas, false);
    add_player(e, pause_box, "ResumeDilougeAnim");
    Ref<GameObject> fail = object(e, "Fail", canvas, false);
    Ref<GameObject> box = object(e, "MessageBox", canvas, false);
    box->add_component<AudioSourceImpl>();
    // The text hangs under the canvas and not under the box, so switching the box off leaves the
    // text object active while typing goes on.
    Ref<GameObject> text_object = object(e, "MessageText", canvas);
    auto& text = text_object->add_component<TextImpl>();
    text.set_text(options.message_text);
    Ref<GameObject> back = object(e, "MessageBack", canvas);
    add_player(e, back, "BackAnim");
    Ref<GameObject> mask = object(e, "Mask", canvas, false);
    Ref<GameObject> fuel = object(e, "FuelBar", canvas);
    auto& gauge = fuel->add_component<ImageImpl>();
    fuel->add_component<Image_Timer>().Fuel_Filler = ref_to(static_cast<Image&>(gauge));

    // The two managers differ only in name, vehicle and active flag. Each has its own AudioSource,
    // which is why a one_shot event can be matched to one of them by path.
    auto manager = [&](const char* name, Ref<GameObject> vehicle, bool active) {
        Ref<GameObject> o = object(e, name, {}, active);
        o->add_component<AudioSourceImpl>();
        auto& lm = o->add_component<LevelManage>();
        lm.Levels = level_objects;
        lm.Level_start_point = start_points;
        lm.Bus = vehicle;
        lm.UI_Hide = ui_hide;
        lm.Level_Complete_Dialogbox = complete;
        lm.Level_Complete_Image = backdrop;
        lm.ZorvCamera = camera;
        lm.Pause_Dialouge_Box = pause_box;
        lm.LevelCompleteSound = sound("complete");
        lm.LevelFieldSound = sound("fail");
        lm.Pausesound = sound("pause");
        lm.Buttonsound = sound("button");
        lm.typeWriter = sound("type");
        lm.messageText = ref_to(static_cast<Text&>(text));
        lm.Level_Field = fail;
        lm.Message_box = box;
        lm.Message_Back = back;
        lm.Level_strt_UIMask = mask;
        lm.SoundManagerObject = sound_object;
        return o;
    };
    // The flags are opposites, so exactly one manager is active. PauseButton gets both, so a test
    // that presses its buttons must keep the stored car number in step with bus_mode.
    Ref<GameObject> bus_level = manager("BusLevel", bus, options.bus_mode);
    Ref<GameObject> car_level = manager("CarLevel", car, !options.bus_mode);
    auto& buttons = object(e, "PauseMenu")->add_component<PauseButton>();
    buttons.BusLevel = bus_level;
    buttons.CarLevel = car_level;

    // Runs last so that the callback can look up any object of the base scene.
    if (options.extra) options.extra(e);
}

}  // namespace

// Level 2 gives (20, 0, -6). No level lands on the origin, where an unplaced bus stands, and no
// two levels share a point.
Vec3 start_position(int level) {
    return Vec3{10.0f * static_cast<float>(level), 0.0f, -3.0f * static_cast<float>(level)};
}
// Goes from -70 degrees at level 1 to 70 at level 8. It is never 0 for a whole level number and
// stays within half a turn, so the yaw reads back without wrapping.
float start_yaw(int level) { return 20.0f * static_cast<float>(level) - 90.0f; }

// The trace belongs to the engine, so it must be read before the delete. ADD_FAILURE does not
// return, unlike FAIL, so every error is listed and the engine is still destroyed.
void CheckErrors::operator()(Engine* engine) const {
    for (const std::string& text : trace_query::texts(engine->trace(), "error"))
        ADD_FAILURE() << "the engine reported " << text;
    delete engine;
}

EnginePtr make_engine(LevelSceneOptions options) {
    // The registry is a single shared instance and the tests call this function once per case, so
    // registering the same names again has to be harmless.
    register_level_flow_behaviours(BehaviourRegistry::instance());
    register_ads_behaviours(BehaviourRegistry::instance());
    BehaviourRegistry::instance().add<SoundManager>("SoundManager");
    EngineOptions engine_options;
    engine_options.ads = AdPolicy::None;
    EnginePtr engine(new Engine(engine_options));
    // Recording must be on before the scene opens, or events and errors from the set-up would be
    // lost to the tests and to CheckErrors.
    engine->trace().set_recording(true);
    // The options are captured by value because the builder outlives this call and runs again on a
    // reload.
    engine->register_scene("Zorv City", [options](Engine& e) { build(e, options); });
    engine->register_scene("Main_Menu", [](Engine&) {});
    engine->add_scene_alias("GamePlay", "Zorv City");
    engine->add_scene_alias("MainMenu", "Main_Menu");
    return engine;
}

int count_events(Engine& engine, std::string_view event, trace_query::Fields fields) {
    return trace_query::count(engine.trace(), event, fields);
}

int first_event(Engine& engine, std::string_view event, trace_query::Fields fields) {
    return trace_query::first(engine.trace(), event, fields);
}

}  // namespace sr::tests
