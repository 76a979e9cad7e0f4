// Scenes loaded from a content folder into a running engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "engine/world.h"
#include "tests/scene_file/gauge.h"

namespace sr::tests {
namespace {

using ::testing::HasSubstr;

const std::string content_dir = std::string(SCHOOLRUN_SOURCE_DIR) + "/tests/fixtures/scene_file";

class SceneLoadTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own engine and a fresh
    // load. A fatal failure here skips the test body.
    void SetUp() override {
        Gauge::register_once();
        std::vector<SceneFault> faults;
        library = load_content(engine, content_dir, faults);
        // The folder also holds a scene with malformed JSON, yet the load must report nothing:
        // that fault appears when the scene is opened or checked.
        ASSERT_TRUE(faults.empty()) << describe_faults(faults);
    }
    // Declared before the library, so the fixture releases its library pointer before the engine
    // is destroyed.
    Engine engine;
    std::shared_ptr<ContentLibrary> library;
};

TEST_F(SceneLoadTest, ValidSceneLoadsWithEveryFieldFilled) {
    engine.open_scene("Start");  // an alias of "Valid"
    EXPECT_EQ(engine.active_scene_name(), "Valid");
    Ref<GameObject> manager = engine.find("Manager");
    ASSERT_TRUE(manager);
    Gauge* g = manager->find_component<Gauge>();
    // Fatal, because every line below reads through this pointer.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->created, 1);
    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->count, 3);
    EXPECT_FLOAT_EQ(g->rate, 0.25f);
    EXPECT_EQ(g->label, "go");
    // Compares object identity: the loaded reference must be the same object that a lookup by path
    // returns.
    EXPECT_TRUE(g->target == engine.find("Door"));
    ASSERT_EQ(g->stops.size(), 2u);
    EXPECT_TRUE(g->stops[1] == engine.find("Stops/B"));
    ASSERT_TRUE(g->bar);
    EXPECT_TRUE(g->bar->game_object() == engine.find("Canvas/Bar"));
    EXPECT_FLOAT_EQ(g->bar->fill_amount(), 0.5f);
    EXPECT_FALSE(g->caption);
    EXPECT_TRUE(g->view);
    EXPECT_EQ(g->sound, engine.assets().find_sound("beep"));
    EXPECT_TRUE(g->sound.valid());
    ASSERT_EQ(g->skies.size(), 2u);
    EXPECT_EQ(g->skies[1], engine.assets().find_material("Night"));
    EXPECT_TRUE(g->body.valid());
    EXPECT_TRUE(g->icon.valid());

    Ref<GameObject> door = engine.find("Door");
    EXPECT_NEAR(door->rotation().yaw(), 90.0f, 1e-4);
    EXPECT_EQ(door->position(), (Vec3{1, 0, 2}));
    EXPECT_TRUE(door->find_component<AnimationImpl>()->has_clip("DoorAnim"));
    EXPECT_FALSE(engine.find("Manager/Right")->active_self());

    // The button is clicked after a frame has run in the loaded scene. Exactly one ping shows that
    // the click reached this Gauge once.
    engine.run_frame();
    engine.click(engine.find("Canvas/Ok"));
    EXPECT_EQ(g->pings, 1);
}

TEST_F(SceneLoadTest, SceneWithFaultsDoesNotOpen) {
    // A good scene is opened first so that the end of the test can tell that the failed open
    // leaves neither the old scene's objects nor its name behind.
    engine.open_scene("Valid");
    try {
        engine.open_scene("Broken");
        FAIL() << "a scene with faults opened";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Broken.json: line 4, column 18: malformed JSON"));
    }
    EXPECT_TRUE(engine.roots().empty());
    EXPECT_EQ(engine.active_scene_name(), "");
}

TEST_F(SceneLoadTest, CheckFindsTheBrokenSceneOnly) {
    // One list serves all three checks, so faults must add up across calls: Valid adds none, and
    // Missing's entry follows Broken's at index 1.
    std::vector<SceneFault> faults;
    EXPECT_TRUE(library->check("Valid", faults));
    EXPECT_FALSE(library->check("Broken", faults));
    EXPECT_FALSE(library->check("Missing", faults));
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_THAT(faults[1].to_string(), HasSubstr("Missing.json: no such scene file"));
}

}  // namespace
}  // namespace sr::tests
