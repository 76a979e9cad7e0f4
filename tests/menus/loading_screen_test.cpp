// The loading screen counts frames: 1% on its first, "OK" from the hundredth, and only then
// lets the next scene in.
#include "engine/scene_manager.h"
#include "menus/async_load_scene.h"
#include "menus/globe.h"
#include "menus/on_progress.h"
#include "tests/menus/engine_fixture.h"

namespace sr::tests {
namespace {

class LoadingScreen : public EngineFixture {
protected:
    LoadingScreen() {
        engine.register_scene("Loading", [this](Engine&) { build_loading(); });
        empty_scene("LevelSelection_sir");
        empty_scene("Zorv City");
    }
    void build_loading() {
        main_camera_object();
        Ref<GameObject> canvas = make("Canvas");
        Ref<GameObject> text = make("Percent", canvas);
        text->add_component<TextImpl>();
        Ref<GameObject> bar = make("Bar", canvas);
        bar->add_component<ImageImpl>().set_fill_amount(0.0f);
        auto& loading = add<AsyncLoadScene>(make("Loader"));
        loading.loadingText = text->get_component<Text>();
        loading.progressBar = bar->get_component<Image>();
    }
    std::string text() { return engine.find("Canvas/Percent")->get_component<Text>()->text(); }
    float fill() { return engine.find("Canvas/Bar")->get_component<Image>()->fill_amount(); }
};

TEST_F(LoadingScreen, CountsOnePercentPerFrameAndLetsTheSceneInAtTheHundredth) {
    Globe::nextSceneName = "LevelSelection_sir";
    engine.open_scene("Loading");

    engine.run_frame();
    EXPECT_EQ(text(), "1%");
    EXPECT_FLOAT_EQ(fill(), 0.01f);
    EXPECT_EQ(count("load", {{"name", "LevelSelection_sir"}, {"how", "async"}}), 1);
    // The scene has long finished loading; it waits for the count.
    engine.run_frames(98);
    EXPECT_EQ(text(), "99%");
    EXPECT_FLOAT_EQ(fill(), 0.99f);
    EXPECT_EQ(engine.active_scene_name(), "Loading");
    engine.run_frame();
    EXPECT_EQ(engine.active_scene_name(), "LevelSelection_sir");
    EXPECT_EQ(count("text", {{"path", "Canvas/Percent"}, {"value", "OK"}}), 1);
    EXPECT_EQ(count("fill", {{"path", "Canvas/Bar"}, {"value", 1}}), 1);
}

// A load that outlasts the count: "OK" and a full bar stay until the scene is ready.
TEST_F(LoadingScreen, SlowLoadKeepsOkUntilTheSceneIsReady) {
    Globe::nextSceneName = "LevelSelection_sir";
    engine.open_scene("Loading");
    for (int frame = 0; frame < 150; ++frame) {
        // The loading screen's load is the engine's first: hold it back as a slow disk would.
        if (auto* load = engine.scenes().operation(1)) load->frames_loading = 0;
        engine.run_frame();
    }
    EXPECT_EQ(engine.active_scene_name(), "Loading");
    EXPECT_EQ(text(), "OK");
    EXPECT_EQ(fill(), 1.0f);
    EXPECT_TRUE(engine.run_until([&] { return engine.active_scene_name() == "LevelSelection_sir"; }, 0.1f));
}

TEST_F(LoadingScreen, IdleInASceneNotNamedLoading) {
    engine.register_scene("Elsewhere", [this](Engine&) { build_loading(); });
    Globe::nextSceneName = "LevelSelection_sir";
    engine.open_scene("Elsewhere");
    engine.run_frames(150);
    EXPECT_EQ(count("load"), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(engine.active_scene_name(), "Elsewhere");
}

// OnProgress sends the player through a second pass, which counts from the start again.
TEST_F(LoadingScreen, SecondPassStartsAgainAtZero) {
    engine.register_scene("Intro", [this](Engine&) {
        main_camera_object();
        add<OnProgress>(make("Starter"));
    });
    Globe::nextSceneName = "Intro";
    engine.open_scene("Loading");
    engine.run_frames(100);
    ASSERT_EQ(engine.active_scene_name(), "Intro");

    engine.run_frame();  // OnProgress starts and asks for "Loading"
    EXPECT_EQ(Globe::nextSceneName, "Zorv City");
    ASSERT_EQ(engine.active_scene_name(), "Loading");
    engine.run_frame();
    EXPECT_EQ(text(), "1%");
    engine.run_frames(99);
    EXPECT_EQ(engine.active_scene_name(), "Zorv City");
}

}  // namespace
}  // namespace sr::tests
