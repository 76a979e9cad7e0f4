/*
 * Drives the ways of calling a behaviour method by name from outside it, then checks the trace's
 * JSON text. CallRig opens a scene with a probe and a bound button and runs one frame, so calls
 * made right after it are logged with @1. A host message waits for the next frame, and a bad one
 * becomes an error event, while click and call_method act at once and throw when the target cannot
 * be reached. The Trace tests need no scene: one gives an engine its own output stream, the other
 * calls the string writer directly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/components.h"
#include "engine/errors.h"
#include "probe.h"

namespace sr::tests {
namespace {

using Log = std::vector<std::string>;

struct CallRig : Rig {
    CallRig() {
        engine->register_scene("S", [this](Engine& e) {
            probe("AndroidObj", "H");
            Ref<GameObject> canvas = e.create_object("Canvas");
            Ref<GameObject> button = e.create_object("Resume", canvas);
            auto& b = button->add_component<Button>();
            // Handlers run in the order they are pushed. Echo takes a string and receives
            // "tapped"; Tick takes none, so its last entry stays empty.
            b.on_click.push_back({"AndroidObj", {}, "Probe", "Echo", "tapped"});
            b.on_click.push_back({"AndroidObj", {}, "Probe", "Tick", ""});
        });
        engine->open_scene("S");
        engine->run_frame();
    }
};

TEST(HostMessages, AreDeliveredAtTheStartOfTheNextFrameToAStringMethod) {
    CallRig rig;
    // Posting only queues the message. The check that follows would fail if Echo ran inside this
    // call.
    rig.engine->post_host_message("AndroidObj", "Echo", "2");
    EXPECT_TRUE(calls("H").empty());
    rig.engine->run_frame();
    // Before the frame's fixed step and update.
    EXPECT_EQ(Log(log().end() - 3, log().end()), (Log{"H:Echo(2)@2", "H:fixed", "H:update"}));
    EXPECT_TRUE(trace_query::has(trace_query::last(rig.engine->trace(), "host_message"),
                                 {{"object", "AndroidObj"}, {"method", "Echo"}, {"arg", "2"}}));
}

TEST(HostMessages, UnknownObjectOrMethodIsAnErrorEventNotACrash) {
    struct Case {
        const char* object;
        const char* method;
        const char* error;
    };
    // The object is looked up first, then a method by both name and signature, so Tick is refused
    // here although a button can run it.
    const Case cases[] = {
        {.object = "Nobody", .method = "Echo", .error = "no object named 'Nobody'"},
        {.object = "AndroidObj", .method = "Nope", .error = "lists Nope(string)"},
        {.object = "AndroidObj", .method = "Tick", .error = "lists Tick(string)"},  // listed, but takes no string
    };
    for (const auto& c : cases) {
        CallRig rig;
        rig.engine->post_host_message(c.object, c.method, "1");
        rig.engine->run_frame();
        // ASSERT, not EXPECT, because the next line reads errors()[0] and must not run on an empty
        // list.
        ASSERT_EQ(rig.errors().size(), 1u) << c.method;
        EXPECT_NE(rig.errors()[0].find(c.error), std::string::npos) << rig.errors()[0];
    }
}

TEST(Buttons, AClickRunsTheBoundHandlersInOrder) {
    CallRig rig;
    rig.engine->click(rig.engine->find("Canvas/Resume"));
    EXPECT_EQ(calls("H"), (Log{"H:Echo(tapped)@1", "H:Tick@1"}));
}

TEST(Buttons, ClickAndCallRefuseWhatCannotBeReached) {
    CallRig rig;
    Ref<GameObject> host = rig.engine->find("AndroidObj");
    // Resume itself is left switched on; an inactive parent is enough for its click to be refused.
    rig.engine->find("Canvas")->set_active(false);
    EXPECT_THROW(rig.engine->click(rig.engine->find("Canvas/Resume")), EngineError);
    EXPECT_THROW(rig.engine->click(host), EngineError);  // no button there
    EXPECT_THROW(rig.engine->call_method(host, "NoClass", "Tick"), EngineError);
    EXPECT_THROW(rig.engine->call_method(host, "Probe", "NoMethod"), EngineError);
    EXPECT_THROW(rig.engine->call_method(rig.engine->find("Canvas"), "Probe", "Tick"), EngineError);
    rig.engine->call_method(host, "Probe", "Echo", "hi");
    // A single entry also proves that the refused calls above ran nothing.
    EXPECT_EQ(calls("H"), (Log{"H:Echo(hi)@1"}));
}

TEST(Buttons, ABrokenBindingRunsNoHandlerAndHandlerFailuresAreTraced) {
    CallRig rig;
    Ref<GameObject> resume = rig.engine->find("Canvas/Resume");
    // The bad binding goes behind two good ones. That neither of them runs shows that a click
    // resolves the whole list before it calls the first handler.
    resume->find_component<Button>()->on_click.push_back({"AndroidObj", {}, "Probe", "Misspelt", ""});
    EXPECT_THROW(rig.engine->click(resume), EngineError);
    EXPECT_TRUE(calls("H").empty());

    // A handler that raises an error is traced; the handlers after it still run.
    auto& handlers = resume->find_component<Button>()->on_click;
    // Renaming the misspelt entry makes it resolvable but failing. The list is now Echo, Tick,
    // Fail and, after the push, another Tick, so the second Tick in the log is the one that ran
    // after the failure.
    handlers.back().method = "Fail";
    handlers.push_back({"AndroidObj", {}, "Probe", "Tick", ""});
    rig.engine->click(resume);
    ASSERT_EQ(rig.errors().size(), 1u);
    EXPECT_NE(rig.errors()[0].find("Fail was called"), std::string::npos);
    EXPECT_EQ(calls("H"), (Log{"H:Echo(tapped)@1", "H:Tick@1", "H:Tick@1"}));
    // A direct call hands the failure to its caller.
    EXPECT_THROW(rig.engine->call_method(rig.engine->find("AndroidObj"), "Probe", "Fail"), LogicError);
}

TEST(Trace, LinesAreJsonWithFrameAndTimesAndFollowTheFilter) {
    std::ostringstream out;
    EngineOptions options;
    options.trace = &out;
    // The filter limits what is written to the stream, not what is counted: the "active" event
    // below is missing from the output, yet count returns 1 for it.
    options.trace_events = {"fill", "log"};
    Engine engine(options);
    auto& bar = create_object("Canvas")->add_component<ImageImpl>();
    // At 60 frames a second, 411 frames make 411 / 60 = 6.85 s. Real time agrees because the time
    // scale is left alone.
    engine.run_frames(411);
    // A bar starts at 1, so this is a change and gets a line. The float is written in short form,
    // 0.1, not with the digits of its nearest double.
    bar.set_fill_amount(0.1f);
    // The quotes and the newline must come out escaped, or one event would break its string or
    // spread over two lines.
    engine.trace().event(TraceEvent::Log).str("text", "say \"hi\"\n");
    engine.trace().event(TraceEvent::Active).str("path", "x");  // filtered out
    EXPECT_EQ(out.str(),
              "{\"frame\":411,\"time\":6.85,\"real\":6.85,\"event\":\"fill\",\"path\":\"Canvas\",\"value\":0.1}\n"
              "{\"frame\":411,\"time\":6.85,\"real\":6.85,\"event\":\"log\",\"text\":\"say \\\"hi\\\"\\n\"}\n");
    EXPECT_EQ(engine.trace().count("active"), 1);
    EXPECT_THROW(engine.trace().count("actve"), EngineError);  // a misspelt query is no silent 0
}

TEST(Trace, TextsKeepTheirUtf8AndBrokenBytesBecomeReplacementCharacters) {
    struct Case {
        std::string text;
        std::string json;
    };
    // Invalid input yields one replacement character per bad byte, hence two for the cut and the
    // overlong sequences. The space in "a\xff b" ends the hex escape; without it the b would be
    // read as another hex digit.
    const Case cases[] = {
        {"车型编号不存在", "\"车型编号不存在\""},
        {"a\xff b", "\"a\\ufffd b\""},       // a stray byte
        {"\xe8\xbd", "\"\\ufffd\\ufffd\""},  // a sequence cut short
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},  // an overlong '/'
        {"\x01", "\"\\u0001\""},
    };
    for (const auto& c : cases) {
        std::string out;
        Trace::append_json_string(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}

}  // namespace
}  // namespace sr::tests
