// Scenario scripts run on the real engine with the yard fixture scenes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "tests/script/yard_behaviours.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

using json = trace_query::Event;
using ::testing::HasSubstr;

// Runs whole scripts on a real engine with the fixture scenes and checks the exit code, the trace
// and the error text. The run function does the work for each test: it parses the script, loads
// the content, lets a ScriptRunner execute the commands and returns an Outcome, whose helpers
// parse the trace again to count events or find the frames of log lines. Exact frame numbers can
// be expected because equal scripts give equal traces, which one test checks directly.
struct Outcome {
    int code = -1;
    std::string trace;  // trace lines and dump lines, as standard output would have them
    std::string err;
    std::vector<trace_query::Event> events() const { return trace_query::parse(trace); }
    int count(std::string_view event, trace_query::Fields fields = {}) const {
        return trace_query::count(events(), event, fields);
    }
    // Frames of the "log" events with this text.
    std::vector<std::int64_t> log_frames(const std::string& text) const {
        std::vector<std::int64_t> frames;
        for (const auto& l : events())
            if (trace_query::named(l, {"log"}) && trace_query::has(l, {{"text", text}}))
                frames.push_back(l["frame"].get<std::int64_t>());
        return frames;
    }
};

// Builds a new engine for every call, so scripts share no store or scene state.
Outcome run(const std::string& text) {
    // Comes before the content is used, because scene files refer to behaviours by class name and
    // an unknown name is a fault.
    register_yard_behaviours();
    Outcome r;
    std::ostringstream out, err;
    // A script that cannot be read throws here, before there is an engine.
    Script script = parse_script(text, "test.script");
    {
        // The block ends the engine, library and runner before the streams are read, so the text
        // is complete; out and err are declared outside because the engine and runner write to
        // them.
        EngineOptions options;
        // The trace goes to the same stream as the runner's output, which puts dump lines among
        // the trace lines in the order they happened.
        options.trace = &out;
        Engine engine(options);
        std::vector<SceneFault> faults;
        auto library = load_content(engine, std::string(SCHOOLRUN_SOURCE_DIR) + "/tests/fixtures/script", faults);
        // The list stays empty although the fixtures include a scene named Faulty; its fault is
        // reported when that scene is opened.
        EXPECT_TRUE(faults.empty()) << describe_faults(faults);
        ScriptRunner runner(engine, out, err, library.get());
        r.code = runner.run(script);
    }
    r.trace = out.str();
    r.err = err.str();
    return r;
}

// Three seconds at 60 frames per second make 180 frames, counted from the frame that set the bell.
TEST(ScriptRunTest, DelayedCallLandsExactlyThreeSecondsOfFramesLater) {
    Outcome r = run("open Yard\nframes 200\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto set = r.log_frames("bell set"), rang = r.log_frames("ring");
    // The sizes are asserted first because the elements are used by index below.
    ASSERT_EQ(set.size(), 1u);
    ASSERT_EQ(rang.size(), 1u);
    EXPECT_EQ(rang[0] - set[0], 180);
}

TEST(ScriptRunTest, TimeScaleZeroHoldsTheDelayedCallUntilTimeRunsAgain) {
    // The 400 frozen frames are far more than the 180 of the delay, so the bell would ring too
    // early if the delay ignored the time scale.
    Outcome r =
        run("open Yard\nframes 2\ncall Bell Bell Freeze\nframes 400\nexpect timescale = 0\n"
            "call Bell Bell Thaw\nframes 200\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto set = r.log_frames("bell set"), rang = r.log_frames("ring");
    ASSERT_EQ(rang.size(), 1u);
    // 1 frame ran before the freeze, so 179 frames of game time remain after 2 + 400 frames.
    EXPECT_EQ(rang[0], set[0] + 1 + 400 + 179);
}

TEST(ScriptRunTest, PlacedIntoAZoneGivesOneEntryThenAStayEveryStep) {
    Outcome r = run("open Yard\nframes 1\nplace Bus Zone\nframes 6\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto entered = r.log_frames("enter Bus"), stayed = r.log_frames("stay Bus");
    ASSERT_EQ(entered.size(), 1u);
    // 6 frames of 1/60 s hold 5 fixed steps of 0.02 s: one entry, then four stays.
    EXPECT_EQ(stayed.size(), 4u);
    // Allows the first stay to share a frame with the entry, but not to come before it.
    EXPECT_GT(stayed.front(), entered[0] - 1);
}

// The three numbers are x, z and yaw, so they are checked against elements 0 and 2 of the dumped
// position and against yaw.
TEST(ScriptRunTest, PlaceAtAPointMovesAndTurnsTheObject) {
    Outcome r = run("open Yard\nplace Bus 20 30 90\nframes 3\nexpect active Bus\ndump Bus\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // The dump is the last command, so its line is the last one in the output.
    json dump = r.events().back();
    EXPECT_EQ(dump["dump"], "Bus");
    EXPECT_NEAR(dump["position"][0].get<double>(), 20, 0.01);
    EXPECT_NEAR(dump["position"][2].get<double>(), 30, 0.01);
    EXPECT_NEAR(dump["yaw"].get<double>(), 90, 0.01);
    // Placing by coordinates also leads to a zone entry, just as placing onto the zone by path
    // does.
    EXPECT_EQ(r.log_frames("enter Bus").size(), 1u);
}

// Works in both directions: a value stored before any scene is open is still there later, and the
// 5 written by Save can be read by the script and appears in the trace.
TEST(ScriptRunTest, StoreWritesAreSeenByTheLogicAndTraced) {
    Outcome r =
        run("store UnlockLevels 4\nopen Yard\ncall Bell Bell Save\nexpect store LevelNo = 5\n"
            "expect store UnlockLevels >= 4\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_GE(r.count("store", {{"key", "LevelNo"}, {"value", 5}}), 1);
}

// No frame runs between the click and the next line, so Yard must still be the scene there; until
// then runs frames, and the objects of the old scene must be gone once Second is open.
TEST(ScriptRunTest, ButtonLoadsTheNextSceneAtTheEndOfTheFrame) {
    Outcome r =
        run("open Yard\nclick Canvas/Go\nexpect scene Yard\nuntil scene Second max 1\nexpect missing Bell\n"
            "expect active Marker\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_GE(r.count("load", {{"name", "Second"}, {"how", "plain"}}), 1);
    EXPECT_GE(r.count("scene", {{"name", "Second"}}), 1);
}

TEST(ScriptRunTest, HostMessagesReachTheNamedObject) {
    Outcome r = run("open Yard\nmessage Bell Say hello\nframes 1\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.log_frames("said hello").size(), 1u);
}

// The failure becomes an error event and not a failed line, so the script reaches its last command
// and ends with 0.
TEST(ScriptRunTest, FailureRaisedByACalledMethodIsTracedAndTheScriptGoesOn) {
    Outcome r = run("open Yard\ncall Bell Bell Grumble\nexpect active Bell\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_GE(r.count("error", {{"text", "grumble"}}), 1);
}

TEST(ScriptRunTest, TraceIsByteIdenticalAcrossRuns) {
    // Mixes physics, key input, a scene change and a delayed call, so that each of them has to
    // repeat exactly.
    const char* script = "open Yard\nframes 10\nplace Bus Zone\nkey up down\nframes 30\nclick Canvas/Go\nframes 200\n";
    Outcome first = run(script), second = run(script);
    ASSERT_EQ(first.code, 0) << first.err;
    // Two empty traces would be equal as well, so this rules out a match that shows nothing.
    EXPECT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace, second.trace);
}

TEST(ScriptRunTest, DumpShowsTheObjectsState) {
    Outcome r = run("open \"Yard\"\nexpect active \"Main Camera\"\ndump Canvas/Bar\ndump Canvas/Nope\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = r.events();
    ASSERT_GE(lines.size(), 2u);
    // The two dumps are the last commands, so the bar is the line before last. The last is for a
    // path without an object, which is reported as missing and does not fail the script.
    json bar = lines[lines.size() - 2];
    EXPECT_EQ(bar["active"], true);
    ASSERT_EQ(bar["components"].size(), 1u);
    EXPECT_EQ(bar["components"][0]["type"], "Image");
    EXPECT_EQ(bar["components"][0]["fill"], 0.5);
    EXPECT_EQ(lines.back()["missing"], true);
}

// The command only leaves a note with its line in the error text; the exit code stays 0 and the
// next line still runs.
TEST(ScriptRunTest, ScreenshotSaysItIsNotAvailableAndGoesOn) {
    Outcome r = run("open Yard\nscreenshot shot.png\nexpect active Bell\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.err, HasSubstr("test.script:2: screenshot: not available in this build"));
}

// A script that must fail and a part of the error text it has to produce.
struct FailCase {
    const char* script;
    const char* expected;  // in the error output
};

// The fill of 0.5 is not accepted as less than 0.5000005, so values that close count as equal. For
// a method that does not exist, only the start of the message is fixed. A faulty scene is reported
// at the command that was running: at the open itself, or, when the logic asked for it, at the
// frames command during which it loaded.
const FailCase fail_cases[] = {
    {"open Yard\nexpect fill Canvas/Bar = 1\n", "test.script:2: expect fill Canvas/Bar = 1: saw fill 0.5"},
    {"open Yard\nexpect fill Canvas/Bar < 0.5000005\n",
     "test.script:2: expect fill Canvas/Bar < 0.5000005: saw fill 0.5"},
    {"open Yard\nuntil active Marker max 0.5\n",
     "test.script:2: until active Marker max 0.5: did not hold within 0.5 s; last saw no object at \"Marker\""},
    {"open Yard\nclick Canvas/Hidden\n",
     "test.script:2: click Canvas/Hidden: the button \"Canvas/Hidden\" is inactive"},
    {"open Yard\nclick Canvas/Nope\n", "test.script:2: click Canvas/Nope: no object at \"Canvas/Nope\""},
    {"open Yard\nclick Bell\n", "test.script:2: click Bell: \"Bell\" has no Button"},
    {"open Yard\nexpect text Canvas/Label = \"bye\"\n", "saw text \"hi\""},
    {"open Yard\nexpect inactive Bell\n", "saw \"Bell\" active"},
    {"open Yard\nexpect kinematic Bus\n", "saw free"},
    {"open Yard\nexpect enabled Bell Zone\n", "saw \"Bell\" has no Zone behaviour"},
    {"open Yard\ncall Bell Bell Ding\n", "test.script:2: call Bell Bell Ding: "},
    {"open Yard\nopen Faulty\n", "the scene \"Faulty\" does not pass the check:\n"},
    // A scene the logic loads is checked when it opens, and stops the run.
    {"open Yard\ncall Bell Bell GoFaulty\nframes 1\n",
     "test.script:3: frames 1: a scene failed the check:\nscript/scenes/Faulty.json: Bell: Behaviour Bel: unknown "
     "behaviour class \"Bel\""},
};

// Shows the script itself when a case fails.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.script; }

class ScriptFailTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(ScriptFailTest, ExitsOneNamingTheLineAndWhatWasSeen) {
    Outcome r = run(GetParam().script);
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptFailTest, ::testing::ValuesIn(fail_cases));

TEST(ScriptRunTest, NothingRunsAfterTheFailedLine) {
    Outcome r = run("open Yard\nexpect missing Bell\nstore LevelNo 9\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.count("store"), 0);
}

TEST(ScriptRunTest, UnknownSceneStopsBeforeAnythingRuns) {
    Outcome r = run("store LevelNo 2\nopen Nowhere\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("test.script:2: no scene named \"Nowhere\""));
    EXPECT_EQ(r.trace, "");
}

}  // namespace
}  // namespace sr::tests
