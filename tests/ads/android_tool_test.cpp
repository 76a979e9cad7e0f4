// The advert bridge: registration per reward kind, success messages from the host, the
// errors of a bad message, the bridge's own object across scene loads and engines.
#include "ads/android_tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/register_ads.h"
#include "engine/behaviour_registry.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/trace.h"
#include "platform/scene.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

// Gives each test a fresh Engine whose host, under AdPolicy::None, answers no advert request by
// itself. Tests register callbacks through AndroidTool::single(), play the host's part with
// success(), then check the run counters and the recorded trace.
class BridgeTest : public testing::Test {
protected:
    void SetUp() override { start(AdPolicy::None); }

    void start(AdPolicy policy) {
        // Destroys the old engine first. Without this, the assignment below would build the new
        // engine while the old one still existed.
        engine.reset();
        register_ads_behaviours(BehaviourRegistry::instance());
        EngineOptions options;
        options.ads = policy;
        engine = std::make_unique<Engine>(options);
        // Recording is switched on before the first scene opens, so errors raised while opening it
        // show up in errors() too.
        engine->trace().set_recording(true);
        // A selection screen with an unlock button, and another screen to go to.
        engine->register_scene("Screen",
                               [](Engine& e) { e.create_object("UnlockButton")->add_component<AudioSourceImpl>(); });
        engine->register_scene("Other", [](Engine& e) { e.create_object("Something"); });
        engine->open_scene("Screen");
    }

    // Usable only while Screen is open: after a move to Other there is no UnlockButton to
    // dereference.
    const Component& button() { return *engine->find("UnlockButton")->get_component<AudioSource>(); }
    // The counter is captured by reference, so it must live until the last run of the callback;
    // the tests keep it as a local.
    AdCallBack counting(std::string operation, int& runs) {
        return AdCallBack(button(), std::move(operation), [&runs] { ++runs; });
    }
    // Runs one frame after posting; the tests expect the message to have been handled by the end
    // of it.
    void success(const std::string& kind) {
        engine->post_host_message("AndroidObj", "AdSuccessCallBack", kind);
        engine->run_frame();
    }
    std::vector<std::string> errors() { return trace_query::texts(engine->trace(), "error"); }

    std::unique_ptr<Engine> engine;
};

TEST_F(BridgeTest, ARequestLogsAsksTheHostAndEverySuccessRunsTheCallbackAgain) {
    int runs = 0;
    AndroidTool::single().CallAdEvent(AndroidToolEnum::Level, counting("Unlock", runs));
    const int video_log = trace_query::first(engine->trace(), "log", {{"text", "视频广告Level"}});
    const int call = trace_query::first(engine->trace(), "host_call",
                                        {{"method", "GameVideo1"}, {"args", trace_query::Event::array({"2"})}});
    const int watch_log = trace_query::first(engine->trace(), "log", {{"text", "看广告"}});
    // The three results are positions in the trace. Only the first needs a check that it was
    // found, since the later two must each be greater than a position already known to be 0 or
    // more.
    ASSERT_GE(video_log, 0);
    EXPECT_GT(call, video_log);
    EXPECT_GT(watch_log, call);
    engine->run_frames(10);
    EXPECT_EQ(runs, 0);  // the host has answered nothing yet
    success("2");
    EXPECT_EQ(runs, 1);
    // The registration isn't used up by a success: the same message again takes the counter from 1
    // to 2.
    success("2");
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(BridgeTest, ASecondRequestOfTheSameKindReplacesTheFirstCallback) {
    int first = 0, second = 0;
    AndroidTool::single().CallAdEvent(AndroidToolEnum::Car, counting("UnlockA", first));
    AndroidTool::single().CallAdEvent(AndroidToolEnum::Car, counting("UnlockB", second));
    // One message for kind 1 (Car) runs one callback, the later one; the earlier is dropped, not
    // queued.
    success("1");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(BridgeTest, ABadMessageIsAnErrorAndLeavesTheBridgeUsable) {
    struct Case {
        const char* message;
        const char* error;
    };
    // 0 and 3 are kinds with nothing registered, 9 and -1 are no kinds, and the rest don't parse.
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1, the one registered kind; a
    // lenient parser would likewise read "1x" and " 1" as 1.
    const Case cases[] = {
        {"0", "此委托没有数据None"},
        {"3", "此委托没有数据Sky"},
        {"9", "AdSuccessCallBack: 9 is no reward kind"},
        {"-1", "AdSuccessCallBack: -1 is no reward kind"},
        {"abc", "AdSuccessCallBack: \"abc\" is no decimal 32-bit integer"},
        {"", "AdSuccessCallBack: \"\" is no decimal 32-bit integer"},
        {"1x", "AdSuccessCallBack: \"1x\" is no decimal 32-bit integer"},
        {" 1", "AdSuccessCallBack: \" 1\" is no decimal 32-bit integer"},
        {"4294967297", "AdSuccessCallBack: \"4294967297\" is no decimal 32-bit integer"},
    };
    int runs = 0;
    AndroidTool::single().CallAdEvent(AndroidToolEnum::Car, counting("Unlock", runs));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the errors of the case before, so errors() must hold exactly one entry each time.
        engine->trace().clear_recording();
        success(c.message);
        // The whole text, as the error event carries it, after where it happened.
        EXPECT_EQ(errors(), std::vector<std::string>{"AndroidObj: AndroidTool.AdSuccessCallBack (host message): " +
                                                     std::string(c.error)});
        EXPECT_EQ(runs, 0);
    }
    // After nine bad messages the Car registration is still there and runs once.
    success("1");
    EXPECT_EQ(runs, 1);
}

TEST_F(BridgeTest, TheBridgeAndItsRegistrationsOutliveTheScreenThatRegistered) {
    AndroidTool& bridge = AndroidTool::single();
    int runs = 0;
    bridge.CallAdEvent(AndroidToolEnum::Sky, counting("Unlock", runs));
    engine->open_scene("Other");
    EXPECT_FALSE(engine->find("UnlockButton"));
    EXPECT_EQ(&AndroidTool::single(), &bridge);
    int bridges = 0;
    for (const auto& root : engine->roots())
        if (root->name() == "AndroidObj") ++bridges;
    EXPECT_EQ(bridges, 1);
    // The button that the callback was made with is gone by now, yet its function still runs; it
    // touches nothing but the local counter.
    success("3");
    EXPECT_EQ(runs, 1);
}

TEST_F(BridgeTest, RemoveEventWithdrawsOnlyAnEqualCallback) {
    int runs = 0;
    AndroidTool& bridge = AndroidTool::single();
    bridge.CallAdEvent(AndroidToolEnum::Weather, counting("Unlock", runs));
    // Three removals that each miss: another operation, another kind, and an empty callback.
    // Message 4 (Weather) therefore still reaches the registration.
    bridge.RemoveEvent(AndroidToolEnum::Weather, counting("OtherOperation", runs));
    bridge.RemoveEvent(AndroidToolEnum::Car, counting("Unlock", runs));
    bridge.RemoveEvent(AndroidToolEnum::Weather, AdCallBack{});  // an empty one equals no registration
    success("4");
    EXPECT_EQ(runs, 1);
    // Equal means the same object and operation, whatever function it carries.
    bridge.RemoveEvent(AndroidToolEnum::Weather, AdCallBack(button(), "Unlock", [] {}));
    success("4");
    EXPECT_EQ(runs, 1);
    // The single error belongs to the second message 4, which found no registration left; the
    // first one ran normally.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("此委托没有数据Weather"), std::string::npos);
}

TEST_F(BridgeTest, ACallbackMayRegisterAgainWhileItRuns) {
    int runs = 0;
    // Declared before it is assigned because the lambda captures it by reference in order to
    // register itself again.
    std::function<void()> again;
    again = [&] {
        ++runs;
        AndroidTool::single().CallAdEvent(AndroidToolEnum::Level, AdCallBack(button(), "Unlock", again));
    };
    AndroidTool::single().CallAdEvent(AndroidToolEnum::Level, AdCallBack(button(), "Unlock", again));
    // The function replaces its own registration while the bridge is calling it. The second
    // message then runs the new registration, giving 2 runs in all.
    success("2");
    success("2");
    EXPECT_EQ(runs, 2);
}

TEST_F(BridgeTest, TheForwardedRequestsLogAndCallTheHost) {
    struct Case {
        void (AndroidTool::*operation)();
        const char* log;
        const char* method;
    };
    // The logged text and the host method are listed separately because they differ in two cases:
    // InsertFunc calls InsertScreen, and the log Kefu goes with the method KeFu.
    const Case cases[] = {{.operation = &AndroidTool::InsertFunc, .log = "InsertFunc", .method = "InsertScreen"},
                          {.operation = &AndroidTool::KeFu, .log = "Kefu", .method = "KeFu"},
                          {.operation = &AndroidTool::MoreGame, .log = "MoreGame", .method = "MoreGame"},
                          {.operation = &AndroidTool::Quit, .log = "Quit", .method = "Quit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        engine->trace().clear_recording();
        (AndroidTool::single().*c.operation)();
        const int log = trace_query::first(engine->trace(), "log", {{"text", c.log}});
        const int call = trace_query::first(engine->trace(), "host_call",
                                            {{"method", c.method}, {"args", trace_query::Event::array()}});
        ASSERT_GE(log, 0);
        EXPECT_GT(call, log);
    }
}

TEST_F(BridgeTest, AWatchedVideoOfTheSimulatedHostRunsTheCallback) {
    start(AdPolicy::Watch);
    // With a video time of 0, two frames are enough for the host's own answer to arrive; no
    // success() is sent here.
    engine->host().set_video_ns(0);
    int runs = 0;
    AndroidTool::single().CallAdEvent(AndroidToolEnum::Car, counting("Unlock", runs));
    engine->run_frames(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(BridgeTest, ANewEngineGetsANewBridge) {
    AndroidTool::single();
    start(AdPolicy::None);
    // The new engine has no AndroidObj until single() is called on it, so the bridge is made on
    // demand and doesn't carry over from the engine before.
    EXPECT_FALSE(engine->find("AndroidObj"));
    AndroidTool::single();
    EXPECT_TRUE(engine->find("AndroidObj"));
    int runs = 0;
    AndroidTool::single().CallAdEvent(AndroidToolEnum::Car, counting("Unlock", runs));
    success("1");
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace sr::tests
