/*
 * Checks the desktop host's answers to the calls a game makes on its Android activity. A test
 * calls a method on the host object, runs frames, then reads the trace, the probe on AndroidObj or
 * the host itself. An answer to a rewarded video arrives in a later frame, not inside the call, so
 * a frame must run before one is expected. Two clocks matter: without a window the ad policy
 * answers in the engine's real time, while an interactive overlay counts only the time passed to
 * advance_overlay.
 */
#include "engine/host/desktop_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/errors.h"
#include "platform/android.h"
#include "systems_rig.h"

namespace sr::tests {
namespace {

using Lines = std::vector<std::string>;

// An engine whose scene holds the object the host answers, "AndroidObj".
struct HostScene : SystemsRig {
    // Sets the video's length before the scene opens and runs one frame, so a test's own frames
    // are counted from a scene that is already running.
    explicit HostScene(AdPolicy policy, std::int64_t video_ns) : SystemsRig(options(policy)) {
        engine->host().set_video_ns(video_ns);
        open([](Engine& e) { e.create_object("AndroidObj")->add_component<ContactProbe>(); });
        engine->run_frame();
    }
    // Builds the options in a static function because the base class needs them before any member
    // of HostScene exists.
    static EngineOptions options(AdPolicy policy) {
        EngineOptions o;
        o.ads = policy;
        return o;
    }
    // Looks the object up by class and static field on each call, the same two steps that the
    // error cases below break one at a time.
    static HostObject activity() { return HostClass::open(host_player_class).static_object(host_activity_field); }
    Lines answers() const { return heard("AndroidObj"); }
};

// The arguments are traced as a JSON list, so a call without any still shows an empty pair of
// brackets.
TEST(DesktopHost, CallsAreTracedWithMethodAndArguments) {
    HostScene rig(AdPolicy::None, 0);
    HostScene::activity().call("GameVideo1", {"4"});
    HostScene::activity().call("InsertScreen");
    EXPECT_EQ(trace_query::steps(rig.engine->trace(), 0, {"host_call"}),
              (Lines{R"(host_call GameVideo1 ["4"])", "host_call InsertScreen []"}));
}

// Each case breaks one link of a call: the class, the field, the method, the number of arguments
// or the object itself.
TEST(DesktopHost, WhatTheHostDoesNotOfferIsAnError) {
    HostScene rig(AdPolicy::Watch, 0);
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* message;
    };
    const Case cases[] = {
        {.name = "unknown class",
         .act = [] { HostClass::open("com.example.NoSuchPlayer"); },
         .message = "no class named"},
        {.name = "unknown field",
         .act = [] { HostClass::open(host_player_class).static_object("mainActivity"); },
         .message = "no static field"},
        {.name = "unknown method",
         .act = [] { HostScene::activity().call("ShowBanner"); },
         .message = "no method 'ShowBanner'"},
        {.name = "video without its kind",
         .act = [] { HostScene::activity().call("GameVideo1"); },
         .message = "takes 1 argument"},
        {.name = "quit with an argument",
         .act = [] { HostScene::activity().call("Quit", {"now"}); },
         .message = "takes 0 argument"},
        {.name = "an object never read", .act = [] { HostObject().call("Quit"); }, .message = "no host object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.act();
            // Reached only when the call returned normally; without it a case that raises nothing
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            // Only a part of the message is compared, and the full text is printed when that part
            // is missing.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Two frames give a stray answer time to arrive. The refused calls must leave nothing behind:
    // no traced call, no message, and no quit from the Quit that carried an argument.
    rig.engine->run_frames(2);
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "host_call"), 0);
    EXPECT_TRUE(rig.answers().empty());
    EXPECT_FALSE(rig.engine->quit_requested());
}

// Watch answers once the video's length has passed; Skip and None stay silent, even for 612
// frames, about 10 s, against a video of 5 s at most.
TEST(DesktopHost, RewardedVideosAreAnsweredByThePolicy) {
    struct Case {
        AdPolicy policy;
        std::int64_t video_ns;
        int frames_without;  // frames after the request with no answer yet
        bool answered;       // answered in the frames that follow
    };
    const Case cases[] = {
        {.policy = AdPolicy::Watch, .video_ns = 0, .frames_without = 0, .answered = true},
        {.policy = AdPolicy::Watch,
         .video_ns = 5'000'000'000,
         .frames_without = 294,
         .answered = true},  // 4.9 s of real time: still watching
        {.policy = AdPolicy::Skip, .video_ns = 5'000'000'000, .frames_without = 600, .answered = false},
        {.policy = AdPolicy::None, .video_ns = 0, .frames_without = 600, .answered = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        SCOPED_TRACE(c.video_ns);
        HostScene rig(c.policy, c.video_ns);
        HostScene::activity().call("GameVideo1", {"2"});
        rig.engine->run_frames(c.frames_without);
        // With frames_without at 0 this looks straight after the call, so it also shows that a
        // video of no length is not answered inside the call itself.
        EXPECT_TRUE(rig.answers().empty());
        // 12 frames are 0.2 s: the 5 s video, unanswered at 4.9 s, is past its end at 5.1 s.
        rig.engine->run_frames(12);
        EXPECT_EQ(rig.answers(), c.answered ? Lines{"AdSuccessCallBack(2)"} : Lines{});
        if (c.answered) {
            EXPECT_TRUE(trace_query::has(trace_query::last(rig.engine->trace(), "host_message"),
                                         {{"object", "AndroidObj"}, {"method", "AdSuccessCallBack"}, {"arg", "2"}}));
        }
    }
}

// Quit is called last so that the check before it can show that the other two calls do not end the
// game.
TEST(DesktopHost, QuitMoreGameAndKeFuReachTheApplication) {
    HostScene rig(AdPolicy::Watch, 0);
    rig.engine->host().set_more_games_url("https://example.org/our-games");
    HostScene::activity().call("KeFu");
    HostScene::activity().call("MoreGame");
    EXPECT_FALSE(rig.engine->quit_requested());
    HostScene::activity().call("Quit");
    EXPECT_TRUE(rig.engine->quit_requested());
    // The list holds one address, so KeFu opened none; its effect is looked for in the log
    // instead.
    EXPECT_EQ(rig.engine->take_opened_urls(), Lines{"https://example.org/our-games"});
    EXPECT_THAT(trace_query::last(rig.engine->trace(), "log").value("text", ""),
                ::testing::HasSubstr("customer service"));
}

// With a window, a rewarded video ends in one of three ways: skipped, watched to the end by
// command, or run out. Only the last two send an answer and tell the listener.
TEST(DesktopHost, TheWindowsOverlaysWaitForThePlayer) {
    HostScene rig(AdPolicy::None, 5'000'000'000);  // the policy does not apply to the window
    DesktopHost& host = rig.engine->host();
    host.set_interactive(true);
    host.set_interstitials(InterstitialMode::All);
    constexpr std::int64_t second = 1'000'000'000;

    HostScene::activity().call("GameVideo1", {"3"});
    EXPECT_EQ(host.overlay(), DesktopHost::Overlay::RewardedVideo);
    EXPECT_EQ(host.reward_kind(), "3");
    // The video counts the window's time, not the engine's (whose frames stand still).
    rig.engine->run_frames(600);
    EXPECT_EQ(host.overlay(), DesktopHost::Overlay::RewardedVideo);
    host.advance_overlay(second);
    // One second off the 5 s video leaves 4; the 600 frames just run took nothing from it.
    EXPECT_NEAR(host.seconds_left(), 4.0f, 0.02f);
    host.skip();  // abandoned: nothing comes back
    EXPECT_EQ(host.overlay(), DesktopHost::Overlay::None);
    // Time passed after a skip must not finish the abandoned video, so twice its length goes by
    // before the answers are checked.
    host.advance_overlay(10 * second);
    rig.engine->run_frames(2);
    EXPECT_TRUE(rig.answers().empty());

    std::vector<std::string> told;
    // Set after the skipped video, so the list compared below holds just the two watched kinds,
    // "1" and "4".
    host.set_watched_listener([&](const std::string& kind) { told.push_back(kind); });
    HostScene::activity().call("GameVideo1", {"1"});
    host.watch_to_end();
    // The answer is delivered by a frame, even though the video has already ended.
    rig.engine->run_frame();
    EXPECT_EQ(rig.answers(), Lines{"AdSuccessCallBack(1)"});

    HostScene::activity().call("GameVideo1", {"4"});  // left to run out: watched
    // One nanosecond short of 5 s the video is still up; the single nanosecond that follows closes
    // it, so the end is exact.
    host.advance_overlay(5 * second - 1);
    EXPECT_EQ(host.overlay(), DesktopHost::Overlay::RewardedVideo);
    host.advance_overlay(1);
    EXPECT_EQ(host.overlay(), DesktopHost::Overlay::None);
    rig.engine->run_frame();
    EXPECT_EQ(rig.answers(), (Lines{"AdSuccessCallBack(1)", "AdSuccessCallBack(4)"}));
    EXPECT_EQ(told, (Lines{"1", "4"}));

    HostScene::activity().call("InsertScreen");
    // An interstitial has no running time: ten minutes do not close it, only close_interstitial
    // does, and the answers stay at the two from the videos.
    host.advance_overlay(600 * second);
    EXPECT_EQ(host.overlay(), DesktopHost::Overlay::Interstitial);
    host.close_interstitial();
    EXPECT_EQ(host.overlay(), DesktopHost::Overlay::None);
    EXPECT_EQ(rig.answers().size(), 2u);
}

// The cap has two limits, 120 s between interstitials and 60 s from the start, and the requests
// are placed on both sides of each.
TEST(DesktopHost, InterstitialsAreCappedByTheTimePlayed) {
    HostScene rig(AdPolicy::None, 5'000'000'000);
    DesktopHost& host = rig.engine->host();
    host.set_interactive(true);
    host.set_interstitials(InterstitialMode::Capped, InterstitialCap{120'000'000'000, 60'000'000'000});
    // Asks for one at a given second of the engine's real time; says whether it showed.
    auto ask_at = [&](int second) {
        // The LL keeps the product in 64 bits: 59 s is already 59'000'000'000 ns, far beyond a
        // 32-bit int. Times must be asked for in rising order, since the clock cannot go back.
        rig.engine->run_until([&] { return rig.engine->clock().real_ns >= second * 1'000'000'000LL; }, 1e6f);
        HostScene::activity().call("InsertScreen");
        bool shown = host.overlay() == DesktopHost::Overlay::Interstitial;
        // Closed whether or not it showed, so an overlay left from one request is never taken for
        // the next one's.
        host.close_interstitial();
        return shown;
    };
    EXPECT_FALSE(ask_at(59)) << "too soon after the start";
    EXPECT_TRUE(ask_at(61));
    EXPECT_FALSE(ask_at(62)) << "a second request within 120 s";
    EXPECT_FALSE(ask_at(180));
    // 120 s after the one shown at 61; the request at 180 came after 119 s. The refused requests
    // at 62 and 180 do not restart the wait, or this one would be refused too.
    EXPECT_TRUE(ask_at(181));
    // Shown or not, each request is the host call it is, and none brings an answer.
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "host_call"), 5);
    EXPECT_TRUE(rig.answers().empty());

    struct Case {
        InterstitialMode mode;
        bool shown;
    };
    // Just 1 s after the last one shown, where the cap would refuse: All shows it all the same,
    // None does not.
    for (const Case& c : {Case{InterstitialMode::All, true}, Case{InterstitialMode::None, false}}) {
        host.set_interstitials(c.mode);
        EXPECT_EQ(ask_at(182), c.shown);
    }
    // Rewarded videos show whatever the interstitials' mode: the player asked for them.
    HostScene::activity().call("GameVideo1", {"2"});
    EXPECT_EQ(host.overlay(), DesktopHost::Overlay::RewardedVideo);
}

}  // namespace
}  // namespace sr::tests
