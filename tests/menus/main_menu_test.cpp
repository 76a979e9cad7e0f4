// The main menu (MainMenuScript) and the second menu controller (MainMenuControler).
#include <gmock/gmock.h>

#include "engine/input.h"
#include "menus/globe.h"
#include "menus/main_menu_controler.h"
#include "menus/main_menu_script.h"
#include "platform/timing.h"
#include "tests/menus/engine_fixture.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

// Builds a small scene for each of the two menu controllers, calls their handlers by name and
// checks the trace, the active flags and the scene reached. The first fixture leaves opening the
// scene to the test, which may do so several times; the second opens its scene once in its
// constructor. Delays are counted in frames, sixty to the second: a test runs 59, finds nothing
// new, then runs one more and finds the step. Where cases share an engine, the recording is
// cleared between them so that counts start from zero.
class MainMenu : public EngineFixture {
protected:
    MainMenu() {
        // Gives the menu's loads somewhere to arrive. "Loading" holds nothing but a camera here,
        // so the engine stays there and the test can see that it did.
        for (const char* name : {"Loading", "LevelSelection_sir", "LevelSelection"}) empty_scene(name);
        engine.register_scene("Main_Menu", [this](Engine&) {
            Ref<GameObject> camera = main_camera_object();
            Ref<GameObject> canvas = make("Canvas");
            Ref<GameObject> menu = make("Menu");
            // The menu's own source plays the clicks and the pause sound, recorded under "Menu";
            // the camera's source is the music that music_on() reads.
            menu->add_component<AudioSourceImpl>();
            auto& m = add<MainMenuScript>(menu);
            // The dialogue and the loading image start hidden, so finding them active later proves
            // that a handler showed them.
            m.Rate_us = make("RateUs", canvas, false);
            m.Load_Image = make("LoadImage", canvas, false);
            m.Exit = make("Exit", canvas);
            animation(m.Exit, {"End"});
            m.ExitNo = make("ExitNo", canvas);
            animation(m.ExitNo, {"ExitNoAnim"});
            m.ExitYes = make("ExitYes", canvas);
            animation(m.ExitYes, {"ExitYesAnim"});
            // Not the dialogue above: "Rateus" is the object whose clip onRateus plays, "RateUs"
            // the dialogue that onExit opens. The two paths differ only in the case of one letter.
            m.Rateus = make("Rateus", canvas);
            animation(m.Rateus, {"RateUsScale"});
            m.Moreapp = make("Moreapp", canvas);
            animation(m.Moreapp, {"MoreAppScale"});
            m.PlayAnim = make("Play", canvas);
            animation(m.PlayAnim, {"PlayScaleAnim"});
            m.buttonsound = sound("click");
            m.MainCam = camera;
            m.Pausesound = sound("pause");
        });
    }
    // Runs the scene's first frame as well, so the frame counts in tests that use this begin after
    // it.
    void open() {
        engine.open_scene("Main_Menu");
        engine.run_frame();
    }
    // The scene has no Button components, so handlers are called by class and method name instead
    // of through a tap.
    void call(const char* method) { engine.call_method(engine.find("Menu"), "MainMenuScript", method); }
    // Reads whether the audio source is enabled, because the handlers turn the music on and off by
    // switching the component.
    bool music_on() { return engine.find("Main Camera")->get_component<AudioSource>()->enabled(); }
};

// The play button's pulse comes once, six seconds in, even when the menu is reached from a
// paused level.
TEST_F(MainMenu, PlayButtonPulsesOnceAfterSixSeconds) {
    // A scale of 0 is what a paused level leaves behind. The pulse is expected on the same frame
    // in both passes, so a wait that stood still at scale 0 would fail the second.
    for (float arrival_scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(arrival_scale);
        set_time_scale(arrival_scale);
        engine.open_scene("Main_Menu");
        // Drops the first pass's pulse, which would otherwise make the count of 0 below fail in
        // the second pass.
        engine.trace().clear_recording();
        // 360 frames are six seconds, yet the pulse is due on frame 361: no frame was run after
        // opening, so the scene's first frame is among those counted here.
        engine.run_frames(360);
        EXPECT_EQ(count("clip", {{"clip", "PlayScaleAnim"}}), 0);
        engine.run_frame();
        EXPECT_EQ(count("clip", {{"path", "Canvas/Play"}, {"clip", "PlayScaleAnim"}}), 1);
        // Ten more seconds, longer than the first wait, so a pulse that repeated every six seconds
        // would be counted.
        engine.run_frames(600);
        EXPECT_EQ(count("clip", {{"clip", "PlayScaleAnim"}}), 1);
    }
}

TEST_F(MainMenu, PlayStopsTheMusicAtOnceAndOpensTheLoadingScreenAfterOneSecond) {
    // This value is shared by the whole process and outlives the engine, so one left by an earlier
    // test could satisfy the check at the end.
    Globe::nextSceneName = "";
    open();

    call("onPlay");
    // No frame has run since the call, so the music, the image and the click must all be dealt
    // with inside onPlay.
    EXPECT_FALSE(music_on());
    EXPECT_TRUE(active("Canvas/LoadImage"));
    EXPECT_EQ(count("one_shot", {{"path", "Menu"}, {"clip", "click"}}), 1);

    engine.run_frames(59);
    EXPECT_EQ(count("load"), 0);
    engine.run_frame();
    EXPECT_EQ(count("load", {{"name", "Loading"}, {"how", "plain"}}), 1);
    // Nothing has been cleared since the fixture was built, so a count of 1 also shows that
    // opening the menu made no such call.
    EXPECT_EQ(count("host_call", {{"method", "InsertScreen"}}), 1);
    EXPECT_EQ(Globe::nextSceneName, "LevelSelection_sir");
    EXPECT_EQ(engine.active_scene_name(), "Loading");
}

// Exit: "End" and the music off at once, the dialogue with its sound a second later; then
// each of the dialogue's three ways out.
TEST_F(MainMenu, ExitDialogueStates) {
    struct Ending {
        const char* method;
        const char* clip;  // nullptr: none
        bool dialogue_after_a_second;
        bool music_after_a_second;
        bool quits;
    };
    for (Ending e : {Ending{.method = "Yes",
                    .clip = "ExitYesAnim",
                    .dialogue_after_a_second = true,
                    .music_after_a_second = false,
                    .quits = true},
                     Ending{.method = "No",
                     .clip = "ExitNoAnim",
                     .dialogue_after_a_second = false,
                     .music_after_a_second = true,
                     .quits = false},
                     Ending{.method = "Close_button",
                     .clip = nullptr,
                     .dialogue_after_a_second = false,
                     .music_after_a_second = true,
                     .quits = false}}) {
        SCOPED_TRACE(e.method);
        open();
        call("onExit");
        EXPECT_FALSE(music_on());
        EXPECT_EQ(count("clip", {{"path", "Canvas/Exit"}, {"clip", "End"}}), 1);
        // The dialogue is due on the sixtieth frame after onExit; it must still be hidden after
        // 59.
        engine.run_frames(59);
        EXPECT_FALSE(active("Canvas/RateUs"));
        engine.run_frame();
        EXPECT_TRUE(active("Canvas/RateUs"));
        EXPECT_EQ(count("one_shot", {{"path", "Menu"}, {"clip", "pause"}}), 1);

        call(e.method);
        if (e.clip) {
            EXPECT_EQ(count("clip", {{"clip", e.clip}}), 1);
        } else {
            // The close button acts at once.
            EXPECT_FALSE(active("Canvas/RateUs"));
            EXPECT_TRUE(music_on());
        }
        // A second wait of sixty frames, counted from the call just made and not from onExit.
        engine.run_frames(59);
        EXPECT_FALSE(engine.quit_requested());
        engine.run_frame();
        EXPECT_EQ(active("Canvas/RateUs"), e.dialogue_after_a_second);
        EXPECT_EQ(music_on(), e.music_after_a_second);
        EXPECT_EQ(engine.quit_requested(), e.quits);
        if (e.quits) break;  // the application is on its way out
        engine.trace().clear_recording();
    }
}

// Every handler's steps in order, at once and a second later.
TEST_F(MainMenu, EachHandlerTakesItsStepsInOrder) {
    struct Case {
        const char* method;
        std::vector<std::string> at_once;
        std::vector<std::string> a_second_later;
    };
    // The order inside a row matters: onExit and Close_button switch the music before the click
    // sounds, the other handlers sound the click first.
    const Case cases[] = {
        {.method = "onPlay",
         .at_once = {"one_shot Menu click", "source_enabled Main Camera false", "active Canvas/LoadImage true"},
         .a_second_later = {"load Loading plain", "host_call InsertScreen []"}},
        {.method = "onExit",
         .at_once = {"source_enabled Main Camera false", "one_shot Menu click", "clip Canvas/Exit End"},
         .a_second_later = {"one_shot Menu pause", "active Canvas/RateUs true"}},
        {.method = "No",
         .at_once = {"one_shot Menu click", "clip Canvas/ExitNo ExitNoAnim"},
         .a_second_later = {"active Canvas/RateUs false", "source_enabled Main Camera true"}},
        {.method = "Close_button",
         .at_once = {"source_enabled Main Camera true", "one_shot Menu click", "active Canvas/RateUs false"},
         .a_second_later = {}},
        {.method = "onRateus",
         .at_once = {"one_shot Menu click", "clip Canvas/Rateus RateUsScale"},
         .a_second_later = {}},
        {.method = "onMoreApp",
         .at_once = {"one_shot Menu click", "clip Canvas/Moreapp MoreAppScale"},
         .a_second_later = {}},
        // Last: the application is on its way out after it.
        {.method = "Yes",
         .at_once = {"one_shot Menu click", "clip Canvas/ExitYes ExitYesAnim"},
         .a_second_later = {"quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Reopening starts the menu afresh. A case runs 61 frames in all, so the play button's
        // pulse, also a "clip" event, stays well outside it.
        open();
        // Removes the steps of opening the scene, which would otherwise appear in the exact
        // comparison below.
        engine.trace().clear_recording();
        call(c.method);
        // Reads from the start of the recording, so it must be cleared before each stretch to be
        // checked. Events outside this list are left out, which lets the lists be compared whole.
        const auto seen = [&] {
            return trace_query::steps(engine.trace(), 0,
                                      {"one_shot", "source_enabled", "active", "clip", "load", "host_call", "quit"});
        };
        // An exact match, so an extra or repeated step fails as much as a missing one; an empty
        // list matches only if nothing happened.
        EXPECT_THAT(seen(), ::testing::ElementsAreArray(c.at_once));
        engine.trace().clear_recording();
        engine.run_frames(59);
        EXPECT_THAT(seen(), ::testing::IsEmpty());
        engine.run_frame();
        EXPECT_THAT(seen(), ::testing::ElementsAreArray(c.a_second_later));
    }
}

// Opens its scene and runs one frame in the constructor, so each test begins with the menu already
// up. Exit has no parent and is found as "Exit"; it starts hidden.
class MenuControler : public EngineFixture {
protected:
    MenuControler() {
        empty_scene("LevelSelection");
        engine.register_scene("Menu", [this](Engine&) {
            main_camera_object();
            auto& c = add<MainMenuControler>(make("Controller"));
            c.audio = sound("click");
            c.Exit = make("Exit", {}, false);
            // Two different addresses, so a handler that opened the other one's page would be
            // noticed.
            c.more_apps_url = "https://example.org/more";
            c.rate_us_url = "https://example.org/rate";
        });
        engine.open_scene("Menu");
        engine.run_frame();
    }
    void call(const char* method) { engine.call_method(engine.find("Controller"), "MainMenuControler", method); }
};

// Held, the back key brings the dialogue back on every frame, even right after No.
TEST_F(MenuControler, HeldBackKeyKeepsTheExitDialogueShown) {
    // The setting was recorded while the constructor brought the menu up; the trace has not been
    // cleared since.
    EXPECT_EQ(count("sleep_timeout", {{"value", "never"}}), 1);
    // The key stays down until it is set back to false, so each later frame sees it held.
    engine.input().set_key("escape", true);
    engine.run_frame();
    EXPECT_TRUE(active("Exit"));
    call("OnNo");
    EXPECT_FALSE(active("Exit"));
    engine.run_frame();
    EXPECT_TRUE(active("Exit"));

    // Released before OnNo, so no later frame has a reason to show the dialogue again.
    engine.input().set_key("escape", false);
    call("OnNo");
    engine.run_frames(5);
    EXPECT_FALSE(active("Exit"));
}

TEST_F(MenuControler, EachButtonClicksAndActs) {
    struct Case {
        const char* method;
        const char* event;
        trace_query::Field field;  // "quit" carries no field but its name
    };
    // No frame runs between these calls, so the load OnPlay asks for has not yet replaced the menu
    // when OnYes is called on its controller.
    for (const Case& c :
         {Case{.method = "OnMoreApps", .event = "open_url", .field = {"url", "https://example.org/more"}},
          Case{.method = "OnRateUs", .event = "open_url", .field = {"url", "https://example.org/rate"}},
          Case{.method = "OnPlay", .event = "load", .field = {"name", "LevelSelection"}},
          Case{.method = "OnYes", .event = "quit", .field = {"event", "quit"}}}) {
        SCOPED_TRACE(c.method);
        engine.trace().clear_recording();
        call(c.method);
        EXPECT_EQ(count("one_shot", {{"path", "Main Camera"}, {"clip", "click"}}), 1);
        EXPECT_EQ(count(c.event, {c.field}), 1);
    }
    // Checked before the second list, which calls OnMoreApps again and would add a third entry.
    EXPECT_EQ(engine.take_opened_urls(),
              (std::vector<std::string>{"https://example.org/more", "https://example.org/rate"}));
    // The click comes first in every one of them.
    const std::pair<const char*, const char*> steps[] = {{"OnExit", "active Exit true"},
                                                         {"OnNo", "active Exit false"},
                                                         {"OnPlay", "load LevelSelection plain"},
                                                         {"OnMoreApps", "open_url https://example.org/more"},
                                                         {"OnYes", "quit"}};
    for (auto [method, step] : steps) {
        SCOPED_TRACE(method);
        engine.trace().clear_recording();
        call(method);
        // ElementsAre wants exactly these two steps, so the click must come first and nothing else
        // of the listed kinds may happen.
        EXPECT_THAT(trace_query::steps(engine.trace(), 0, {"one_shot", "active", "quit", "load", "open_url"}),
                    ::testing::ElementsAre("one_shot Main Camera click", step));
    }
}

}  // namespace
}  // namespace sr::tests
