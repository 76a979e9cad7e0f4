// GameController's buttons and damage-bar failure, the completion dialog's
// LevelCompleteScript, the revive offer's AnimFunc, and the sound switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "level_flow/anim_func.h"
#include "level_flow/game_controller.h"
#include "level_flow/level_complete_script.h"
#include "menus/store_keys.h"
#include "platform/timing.h"
#include "platform/ui.h"
#include "scene_setup/sound_manager.h"
#include "tests/level_flow/level_scene.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

// Builds the controller with every object its buttons reach, then runs one frame, so the damage
// check has already been made once when this returns. The dialogs start switched off, except
// RateUs, which has to be on for a button to close it. Leaving out the Pause child sets up the
// missing-dialog case.
EnginePtr open_game_controller(float health = 1.0f, bool with_pause_child = true) {
    auto e = make_engine(with_extra([=](Engine& s) {
        Ref<GameObject> cam = s.create_object("Main Camera");
        cam->add_component<CameraImpl>().main = true;
        cam->add_component<AudioSourceImpl>();
        Ref<GameObject> dialogs = s.create_object("Dialogs");
        // LevelFail and LeveFail are two different dialogs: the damage check opens the first and
        // OnLevelFail the second. Both spellings must stay, since children are looked up by name.
        for (const char* name : {"Pause", "LevelFail", "LeveFail", "LevelComplete"})
            if (with_pause_child || std::string(name) != "Pause") s.create_object(name, dialogs, false);
        s.create_object("RateUs", dialogs, true);
        Ref<GameObject> loading = s.create_object("Loading", {}, false);
        Ref<GameObject> bar = s.create_object("Health");
        auto& image = bar->add_component<ImageImpl>();
        image.set_fill_amount(health);
        auto& gc = s.create_object("Game")->add_component<GameController>();
        gc.Dialogs = dialogs;
        gc.LoadingImage = loading;
        gc.Buttonaudio = s.assets().add_sound("click", SoundRecipe{});
        gc.HealthBar = ref_to(image);
    }));
    e->open_scene("Zorv City");
    e->run_frame();
    return e;
}

bool on(Engine& e, const char* path) { return e.find(path)->active_self(); }
// Calls a method by its name, so the tables below can hold the buttons as strings.
void call(Engine& e, const char* method) { e.call_method(e.find("Game"), "GameController", method); }
// The click is played on the main camera's audio source, and the count covers everything since the
// engine was made.
int clicks(Engine& e) { return count_events(e, "one_shot", {{"path", "Main Camera"}, {"clip", "click"}}); }

TEST(GameController, TheDamageBarFailsTheLevelAtOneTwentiethOrLess) {
    struct Case {
        float health;
        bool fails;
    };
    // The limit itself counts as failed: 0.05 fails and 0.0501 does not.
    for (Case c : {Case{0.05f, true}, Case{0.0f, true}, Case{0.0501f, false}}) {
        SCOPED_TRACE(c.health);
        // No further frame is needed, because the one run while opening has already made the
        // damage check.
        auto e = open_game_controller(c.health);
        EXPECT_EQ(on(*e, "Dialogs/LevelFail"), c.fails);
        EXPECT_EQ(time_scale(), c.fails ? 0.0f : 1.0f);
        EXPECT_FALSE(on(*e, "Dialogs/LeveFail"));
        // A failure from the damage bar is not a button press, so it makes no click.
        EXPECT_EQ(clicks(*e), 0);
    }
}

TEST(GameController, ButtonsSwitchTheirDialogsAndTheTimeScale) {
    auto e = open_game_controller();
    call(*e, "OnPause");
    EXPECT_TRUE(on(*e, "Dialogs/Pause"));
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_EQ(clicks(*e), 1);
    call(*e, "OnResume");
    EXPECT_FALSE(on(*e, "Dialogs/Pause"));
    EXPECT_EQ(time_scale(), 1.0f);
    call(*e, "OnRateUsDisable");
    EXPECT_FALSE(on(*e, "Dialogs/RateUs"));
    // The third click is OnRateUsDisable's, after those of OnPause and OnResume.
    EXPECT_EQ(clicks(*e), 3);
    call(*e, "OnLevelComplete");
    call(*e, "OnLevelFail");
    EXPECT_TRUE(on(*e, "Dialogs/LevelComplete"));
    EXPECT_TRUE(on(*e, "Dialogs/LeveFail"));
    EXPECT_FALSE(on(*e, "Dialogs/LevelFail"));
    // The count is still 3 because OnLevelComplete and OnLevelFail open their dialogs without a
    // click.
    EXPECT_EQ(clicks(*e), 3);
}

TEST(GameController, RestartHomeAndNextShowTheLoadingImageAndLoadTheirScene) {
    struct Case {
        const char* method;
        int level_before, level_after;
        const char* scene;
    };
    // OnNext counts up to level 10 and then wraps to 1. With nothing played yet, shown by a level
    // of 0, it also leads to 1.
    const Case cases[] = {{.method = "OnRestart", .level_before = 3, .level_after = 3, .scene = "GamePlay"},
                          {.method = "OnHome", .level_before = 3, .level_after = 3, .scene = "MainMenu"},
                          {.method = "OnNext", .level_before = 8, .level_after = 9, .scene = "GamePlay"},
                          {.method = "OnNext", .level_before = 9, .level_after = 10, .scene = "GamePlay"},
                          {.method = "OnNext", .level_before = 10, .level_after = 1, .scene = "GamePlay"},
                          {.method = "OnNext", .level_before = 0, .level_after = 1, .scene = "GamePlay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " from " << c.level_before);
        auto e = open_game_controller();
        // The level is stored after the scene is open, so the button has to read it at the moment
        // of the press.
        e->store().set(store_key::level_no, c.level_before);
        // Time is frozen as it would be under a dialog. Each of these buttons has to let it run
        // again, or the next scene would start standing still.
        set_time_scale(0.0f);
        call(*e, c.method);
        EXPECT_EQ(time_scale(), 1.0f);
        EXPECT_TRUE(on(*e, "Loading"));
        EXPECT_EQ(clicks(*e), 1);
        EXPECT_EQ(e->store().get(store_key::level_no), c.level_after);
        // No frame is run after the press, so the load must have been requested within the call
        // itself.
        EXPECT_EQ(count_events(*e, "load", {{"name", c.scene}}), 1);
    }
}

// Each button's steps in order: the click first, the time scale before what it shows.
TEST(GameController, EachButtonTakesItsStepsInOrder) {
    struct Case {
        const char* method;
        std::vector<std::string> steps;
    };
    // In the OnNext row the new level is stored before the load, so the scene that opens finds
    // level 4 and not 3.
    const Case cases[] = {
        {"OnPause", {"one_shot Main Camera click", "timescale 0", "active Dialogs/Pause true"}},
        {"OnResume", {"one_shot Main Camera click", "timescale 1", "active Dialogs/Pause false"}},
        {"OnRestart", {"one_shot Main Camera click", "timescale 1", "active Loading true", "load GamePlay plain"}},
        {"OnHome", {"one_shot Main Camera click", "timescale 1", "active Loading true", "load MainMenu plain"}},
        {"OnNext",
         {"one_shot Main Camera click", "timescale 1", "active Loading true", "store LevelNo 4",
          "load GamePlay plain"}},
        {"OnRateUsDisable", {"one_shot Main Camera click", "active Dialogs/RateUs false"}},
        {"OnLevelComplete", {"active Dialogs/LevelComplete true"}},
        {"OnLevelFail", {"active Dialogs/LeveFail true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto e = open_game_controller();
        e->store().set(store_key::level_no, 3);
        // The mark comes after the set-up, which keeps the steps of opening the scene out of the
        // comparison.
        const std::size_t from = trace_query::mark(e->trace());
        call(*e, c.method);
        // Only the listed kinds of event are compared. Among those the match is exact, so an extra
        // step fails the test as surely as a missing one.
        EXPECT_THAT(trace_query::steps(e->trace(), from, {"active", "one_shot", "timescale", "load", "store"}),
                    ::testing::ElementsAreArray(c.steps));
    }
}

// The damage check holds every frame: a failure dialog closed by hand comes back.
TEST(GameController, TheDamageBarFailsAgainEveryFrameItStaysLow) {
    auto e = open_game_controller(0.05f);
    for (int frame = 0; frame < 3; ++frame) {
        // Both effects of the failure are undone by hand, the dialog and the frozen time, and a
        // single frame has to bring both back.
        e->find("Dialogs/LevelFail")->set_active(false);
        set_time_scale(1.0f);
        e->run_frame();
        EXPECT_TRUE(on(*e, "Dialogs/LevelFail"));
        EXPECT_EQ(time_scale(), 0.0f);
    }
}

TEST(GameController, AMissingDialogIsAnErrorNamingItAndChangesNothing) {
    auto e = open_game_controller(1.0f, false);
    try {
        // The method is called on the component directly and the exception is caught here. The
        // message names the component, its object, the field and the child that was looked for.
        e->find("Game")->get_component<GameController>()->OnPause();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "GameController on 'Game': Dialogs 'Dialogs' has no child named \"Pause\"");
    }
    // The dialog is looked up before anything is changed, so a press that fails leaves neither
    // frozen time nor a click behind.
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(clicks(*e), 0);
}

// The dialog starts switched off and is turned on only after the store is filled, so
// LevelCompleteScript sees the values of the row. A level or unlocked value of 0 leaves its key
// unset, as for a player who has not got that far.
EnginePtr open_completion_dialog(int level, int unlocked) {
    auto e = make_engine(with_extra([](Engine& s) {
        Ref<GameObject> rate_us = s.create_object("RateUs", {}, false);
        Ref<GameObject> dialog = s.create_object("CompletionDialog", {}, false);
        dialog->add_component<LevelCompleteScript>().RateUsDialig = rate_us;
    }));
    e->open_scene("Zorv City");
    if (level) e->store().set(store_key::level_no, level);
    if (unlocked) e->store().set(store_key::unlock_levels, unlocked);
    e->run_frame();
    e->find("CompletionDialog")->set_active(true);
    e->run_frame();
    return e;
}

TEST(LevelCompleteScript, AsksForARatingOnSomeLevelsAndOpensTheNextFromTheHighest) {
    struct Case {
        int level, unlocked;
        bool rate_us;
        int stored;  // "UnlockLevels" afterwards
    };
    // The unlocked level moves on only when the level just played is the highest one open: 3 of 3
    // gives 4, while 2 of 5 stays at 5. Level 10 is the last, so 10 of 10 stays at 10. With both
    // keys unset, 0 equals 0 and level 1 is opened.
    const Case cases[] = {{.level = 4, .unlocked = 0, .rate_us = true, .stored = 0},
                          {.level = 5, .unlocked = 0, .rate_us = false, .stored = 0},
                          {.level = 3, .unlocked = 3, .rate_us = false, .stored = 4},
                          {.level = 10, .unlocked = 10, .rate_us = false, .stored = 10},
                          {.level = 7, .unlocked = 7, .rate_us = true, .stored = 8},
                          {.level = 2, .unlocked = 5, .rate_us = true, .stored = 5},
                          {.level = 9, .unlocked = 9, .rate_us = false, .stored = 10},
                          {.level = 0, .unlocked = 0, .rate_us = false, .stored = 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " unlocked " << c.unlocked);
        auto e = open_completion_dialog(c.level, c.unlocked);
        EXPECT_EQ(on(*e, "RateUs"), c.rate_us);
        EXPECT_EQ(e->store().get(store_key::unlock_levels), c.stored);
        // The script writes only when the value changes. The values this test puts into the store
        // itself are not counted: the row 3 of 3 sets two keys and still expects one write.
        EXPECT_EQ(count_events(*e, "store"), c.stored != c.unlocked ? 1 : 0);
        // Closing and reopening the dialog must not unlock another level, which a second run for
        // level 0 would do by going on from the value just stored.
        e->find("CompletionDialog")->set_active(false);
        e->find("CompletionDialog")->set_active(true);
        e->run_frame();
        EXPECT_EQ(count_events(*e, "store"), c.stored != c.unlocked ? 1 : 0) << "runs once only";
        // The request is closed by hand, as a player would do it, and must stay closed although
        // the completion dialog is still up.
        e->find("RateUs")->set_active(false);
        e->run_frames(3);
        EXPECT_FALSE(on(*e, "RateUs")) << "the rating request came again";
    }
}

// Builds the offer with an image whose fill is the countdown, an animator, and the AnimFunc that
// watches the fill. Both video dialogs start switched on, so that their closing can be seen.
EnginePtr open_revive_offer() {
    auto e = make_engine(with_extra([](Engine& s) {
        Ref<GameObject> no_video = s.create_object("NoVideo");
        Ref<GameObject> rewarded = s.create_object("Rewarded");
        Ref<GameObject> offer = s.create_object("ReviveCountdown");
        offer->add_component<ImageImpl>();
        offer->add_component<AnimatorImpl>();
        auto& f = offer->add_component<AnimFunc>();
        f.NoVideoAvailableDialogue = no_video;
        f.RewardedVideoDialogue = rewarded;
    }));
    e->open_scene("Zorv City");
    e->run_frame();
    return e;
}

TEST(AnimFunc, AnEmptyCountdownClosesTheOfferLetsTimeRunAndFailsTheLevelOnce) {
    auto e = open_revive_offer();
    Ref<GameObject> offer = e->find("ReviveCountdown");
    set_time_scale(0.0f);  // the offer is up over a frozen game
    // Nearly empty is not empty: at 0.01 the offer stays open and time stays frozen, however many
    // frames pass.
    offer->get_component<Image>()->set_fill_amount(0.01f);
    e->run_frames(5);
    EXPECT_TRUE(on(*e, "NoVideo"));
    EXPECT_EQ(time_scale(), 0.0f);

    offer->get_component<Image>()->set_fill_amount(0.0f);
    e->run_frame();
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(on(*e, "NoVideo"));
    EXPECT_FALSE(on(*e, "Rewarded"));
    EXPECT_TRUE(on(*e, "Canvas/Fail"));
    EXPECT_FALSE(offer->get_component<Animator>()->enabled());
    // The component switches itself off once it has acted. The fill stays at zero, so if it went
    // on checking, the level would fail again every frame.
    EXPECT_FALSE(offer->get_component<AnimFunc>()->enabled());
    e->run_frames(120);
    EXPECT_EQ(time_scale(), 0.0f);  // the failure's own freeze, 2 s later
    EXPECT_EQ(count_events(*e, "one_shot", {{"clip", "fail"}}), 1);
}

TEST(SoundManager, MutesByTheEnabledFlagAndHornPlaysOverlap) {
    auto e = make_engine();
    e->open_scene("Zorv City");
    auto& sound = *e->find("Sound")->get_component<SoundManager>();
    sound.soundoff();
    sound.soundoff();
    // Two calls to soundoff() are undone by one soundon(): the mute is a flag on the camera's
    // audio source, not a count.
    EXPECT_FALSE(e->find("ZorvCamera")->get_component<AudioSource>()->enabled());
    sound.soundon();
    EXPECT_TRUE(e->find("ZorvCamera")->get_component<AudioSource>()->enabled());
    sound.hornsounds();
    sound.hornsounds();
    // Each press plays a one-shot of its own, so a second horn does not have to wait for the
    // first.
    EXPECT_EQ(count_events(*e, "one_shot", {{"path", "Horn"}, {"clip", "horn"}}), 2);
}

}  // namespace
}  // namespace sr::tests
