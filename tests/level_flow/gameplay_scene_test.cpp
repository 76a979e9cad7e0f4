// The level flow in the game's own gameplay scene, as the content folder wires it: the chosen
// mode's level manager sets the level up, and the pause and completion buttons work through it.
#include <gtest/gtest.h>

#include <string>

#include "ads/register_ads.h"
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
#include "scene_helpers/register_scene_helpers.h"
#include "scene_setup/register_scene_setup.h"

namespace sr::test {
namespace {

class GameplaySceneTest : public testing::Test {
protected:
    void open(int level, int car) {
        BehaviourRegistry& registry = BehaviourRegistry::instance();
        register_level_flow_behaviours(registry);
        register_ads_behaviours(registry);
        register_menus_behaviours(registry);
        register_scene_setup_behaviours(registry);
        register_missions_behaviours(registry);
        register_scene_helpers_behaviours(registry);
        engine.trace().set_recording(true);
        std::vector<SceneFault> faults;
        library = load_content(engine, std::string(SCHOOLRUN_SOURCE_DIR) + "/content", faults);
        ASSERT_TRUE(faults.empty());
        engine.store().set(store_key::level_no, level);
        engine.store().set(store_key::car_no, car);
        engine.open_scene("Zorv City");
        engine.run_frame();
        manager = find_first_active<LevelManage>();
        ASSERT_TRUE(manager);
    }
    void press(const char* method) {
        Ref<PauseButton> buttons = find_first_active<PauseButton>();
        ASSERT_TRUE(buttons);
        engine.call_method(buttons->game_object(), "PauseButton", method);
    }

    // Level 3 is up: its object on, the vehicle on its start point, its objective typed.
    void expect_level_three_set_up() {
        EXPECT_TRUE(manager->Message_box->active_self());
        EXPECT_TRUE(manager->Levels[2]->active_self());
        EXPECT_EQ(manager->Bus->position(), manager->Level_start_point[2]->position());
        const std::string before = manager->messageText->text();
        engine.run_frames(59);
        EXPECT_EQ(manager->messageText->text(), before + "把孩子送到不同的学校");
        EXPECT_TRUE(engine.trace().lines("error").empty());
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
    engine.run_frames(60);
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(manager->Pause_Dialouge_Box->active_self());
    press("Resume");
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(manager->Pause_Dialouge_Box->active_self());
    manager->onComplete();
    engine.run_frame();
    EXPECT_EQ(engine.store().get(store_key::unlock_levels), 8);
    press("Next");
    engine.run_frame();
    EXPECT_EQ(engine.store().get(store_key::level_no), 8);
    EXPECT_EQ(engine.active_scene_name(), "Zorv City");
    EXPECT_TRUE(engine.trace().lines("error").empty());
}

}  // namespace
}  // namespace sr::test
