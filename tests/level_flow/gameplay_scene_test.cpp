// The level flow in the game's own gameplay scene, as the content folder wires it: the chosen
// mode's level manager sets the level up, and the pause and completion buttons work through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/register_ads.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "engine/store/progress_store.h"
#include "engine/trace.h"
#include "level_flow/level_manage.h"
#include "level_flow/pause_button.h"
#include "level_flow/register_level_flow.h"
#include "menus/register_menus.h"
#include "menus/store_keys.h"
#include "missions/register_missions.h"
#include "platform/timing.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scene_helpers/register_scene_helpers.h"
#include "scene_setup/register_scene_setup.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

// Opens the gameplay scene from the content folder for a chosen level and vehicle and keeps its
// active level manager. The members are destroyed in reverse order, so the manager reference and
// the content library go before the engine they belong to.
class GameplaySceneTest : public testing::Test {
protected:
    // Car number 7 leads to bus mode and 2 to car mode. Nothing is returned because the ASSERT
    // macros work only in functions returning void.
    void open(int level, int car) {
        BehaviourRegistry& registry = BehaviourRegistry::instance();
        // The behaviours are registered before the content is loaded, so the scenes can find
        // theirs by name.
        register_level_flow_behaviours(registry);
        register_ads_behaviours(registry);
        register_menus_behaviours(registry);
        register_scene_setup_behaviours(registry);
        register_missions_behaviours(registry);
        register_scene_helpers_behaviours(registry);
        // Recording starts before the load, so errors logged from then on reach the checks at the
        // end of the tests.
        engine.trace().set_recording(true);
        std::vector<SceneFault> faults;
        library = load_content(engine, std::string(SCHOOLRUN_SOURCE_DIR) + "/content", faults);
        ASSERT_TRUE(faults.empty());
        // The level and the car are stored before the scene opens, because the level manager sets
        // itself up from them.
        engine.store().set(store_key::level_no, level);
        engine.store().set(store_key::car_no, car);
        engine.open_scene("Zorv City");
        engine.run_frame();
        // The scene has a manager for each mode. The search takes the active one, which is the one
        // for the chosen vehicle.
        manager = find_first_active<LevelManage>();
        ASSERT_TRUE(manager);
    }
    void press(const char* method) {
        // The buttons are looked up at every press and not kept, since loading a scene replaces
        // its objects.
        Ref<PauseButton> buttons = find_first_active<PauseButton>();
        ASSERT_TRUE(buttons);
        engine.call_method(buttons->game_object(), "PauseButton", method);
    }

    // Level 3 is up: its object on, the vehicle on its start point, its objective typed.
    void expect_level_three_set_up() {
        EXPECT_TRUE(manager->Message_box->active_self());
        // The lists are counted from zero, so level 3 is entry 2.
        EXPECT_TRUE(manager->Levels[2]->active_self());
        EXPECT_EQ(manager->Bus->position(), manager->Level_start_point[2]->position());
        // The objective is typed onto the end of what the text field already holds, so that text
        // is read first. The ten characters must all be there 59 frames later.
        const std::string before = manager->messageText->text();
        engine.run_frames(59);
        EXPECT_EQ(manager->messageText->text(), before + "把孩子送到不同的学校");
        EXPECT_EQ(trace_query::texts(engine.trace(), "error"), std::vector<std::string>{});
    }

    // Level 1 gives 1 min 30 s; it is completed with 20 s left, and the player waits on the
    // completion dialog until well past where 00 : 00 would have come, then taps Next.
    void expect_completion_outlasts_the_countdown() {
        // The condition never comes true, so this simply runs the game for 70 of the level's 90
        // seconds.
        engine.run_until([] { return false; }, 70.0f);
        const Text& time_text = *engine.find("Canvas/HUD/TimeText")->get_component<Text>();
        const std::string shown = time_text.text();
        manager->onComplete();
        // With 20 s left at completion, 60 s go well past zero. A countdown still running would
        // open Level_Field, change the text and freeze time.
        engine.run_until([] { return false; }, 60.0f);
        EXPECT_TRUE(manager->Level_Complete_Dialogbox->active_self());
        EXPECT_FALSE(manager->Level_Field->active_self());
        EXPECT_EQ(time_text.text(), shown);
        EXPECT_EQ(time_scale(), 1.0f);
        engine.click(engine.find("Canvas/CompleteDialog/Next"));
        engine.run_frame();
        EXPECT_EQ(engine.store().get(store_key::level_no), 2);
        // The manager is searched for again because Next has reloaded the scene. The one kept in
        // the fixture belongs to the scene that is gone.
        EXPECT_EQ(find_first_active<LevelManage>()->uservalue, 2);
        EXPECT_EQ(trace_query::texts(engine.trace(), "error"), std::vector<std::string>{});
    }

    Engine engine;
    std::shared_ptr<ContentLibrary> library;
    Ref<LevelManage> manager;
};

TEST_F(GameplaySceneTest, TheBusManagerSetsTheLevelUpInBusMode) {
    open(3, 7);
    expect_level_three_set_up();
}

TEST_F(GameplaySceneTest, TheCarManagerSetsTheLevelUpInCarMode) {
    open(3, 2);
    expect_level_three_set_up();
}

TEST_F(GameplaySceneTest, PauseResumeCompleteAndNextWorkThroughTheScenesButtons) {
    open(7, 7);
    press("Pause");
    // Time freezes a second after the pause, so 60 frames are needed before the time scale reads
    // 0. Resume sets it back within the call.
    engine.run_frames(60);
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(manager->Pause_Dialouge_Box->active_self());
    press("Resume");
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(manager->Pause_Dialouge_Box->active_self());
    manager->onComplete();
    engine.run_frame();
    // Completing level 7 opens level 8, and Next then makes it the level to play. These are two
    // separate keys, so both are checked.
    EXPECT_EQ(engine.store().get(store_key::unlock_levels), 8);
    press("Next");
    engine.run_frame();
    EXPECT_EQ(engine.store().get(store_key::level_no), 8);
    EXPECT_EQ(engine.active_scene_name(), "Zorv City");
    EXPECT_EQ(trace_query::texts(engine.trace(), "error"), std::vector<std::string>{});
}

// The HUD's scheme button and the pause dialog's Controls button step one and the same
// cycle (the chosen vehicle's switch), whichever of them is pressed.
TEST_F(GameplaySceneTest, TheHudAndThePauseDialogSchemeButtonsStepOneCycle) {
    open(2, 7);
    // This reference stays good for the whole test, because neither button reloads the scene.
    const OnScreenControls& controls = *engine.find("Canvas/Controls")->get_component<OnScreenControls>();
    auto press_in_pause_dialog = [&] {
        press("Pause");
        // Goes past the 60 frames after which the pause freezes time, so the click comes with the
        // dialog fully up and the game standing still.
        engine.run_frames(70);
        engine.click(engine.find("Canvas/PauseDialog/Controls"));
        press("Resume");
        engine.run_frame();
    };
    engine.click(engine.find("Canvas/HUD/ControlButton"));
    EXPECT_EQ(controls.scheme(), 1);
    press_in_pause_dialog();
    // There are three schemes, 0 to 2. The four presses alternate between the two buttons and give
    // 1, 2, 0 and 1, so a button with a count of its own would fall out of step.
    EXPECT_EQ(controls.scheme(), 2);
    engine.click(engine.find("Canvas/HUD/ControlButton"));
    EXPECT_EQ(controls.scheme(), 0);
    press_in_pause_dialog();
    EXPECT_EQ(controls.scheme(), 1);
    EXPECT_EQ(trace_query::texts(engine.trace(), "error"), std::vector<std::string>{});
}

TEST_F(GameplaySceneTest, ACompletedLevelStaysCompletedPastItsCountdownInBusMode) {
    open(1, 7);
    expect_completion_outlasts_the_countdown();
}

TEST_F(GameplaySceneTest, ACompletedLevelStaysCompletedPastItsCountdownInCarMode) {
    // Car number 2 leads to the car manager, which has to stop its countdown on completion just as
    // the bus manager does.
    open(1, 2);
    expect_completion_outlasts_the_countdown();
}

}  // namespace
}  // namespace sr::tests
