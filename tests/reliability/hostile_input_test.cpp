// Hand-picked hostile inputs at the game's three doors (a scene file, a scenario script, a
// message from the host), each with the message it must give. The ordinary faults of each
// have their own tests beside the code; these are the inputs a fuzzer or a careless tool
// produces: truncated and oversized text, numbers out of range, deep nesting, odd arguments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script/script.h"
#include "engine/behaviour_registry.h"
#include "engine/scene_file/json_file.h"
#include "engine/scene_file/scene_build.h"
#include "engine/scene_file/scene_check.h"
#include "engine/scene_file/scene_description.h"
#include "engine/store/progress_store.h"
#include "tests/reliability/game_fixture.h"

namespace sr::tests {
namespace {

using ::testing::HasSubstr;

struct Case {
    std::string input;
    std::string message;  // a piece of the first fault, error or refusal
};

// Wraps a list of objects in the smallest scene around it. The text put in front is 24 characters
// long, and expected columns depend on it: in the `1e400` row the number follows 24 more
// characters and is reported at column 49.
std::string objects(const std::string& list) { return R"({"scene":"X","objects":[)" + list + "]}"; }

// Builds a chain of objects, each the sole child of the one before, the innermost with an empty
// `children`. An object costs two JSON levels, itself and its `children` array, and the scene
// around the chain costs two more, so `nested(100)` is 202 levels deep and `nested(5000)` goes far
// past the JSON limit of 256.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name":"a","children":[)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return objects(text);
}

// The scene file as opened: parsed, read and checked against the game's behaviours and content.
std::string first_scene_fault(const Game& game, const std::string& text) {
    // The three stages append to one list, so front() is the fault of the earliest stage that
    // found one. Text that doesn't parse yields no document, and reading and checking are skipped.
    std::vector<SceneFault> faults;
    if (auto doc = parse_json_text(text, "Hostile.json", faults)) {
        SceneDescription scene = read_scene(*doc, "Hostile.json", "", faults);
        SceneCheck check(game.engine->assets(), BehaviourRegistry::instance(), game.library->tags());
        check.check(scene, faults);
    }
    // A scene that passes gives text that no row expects, so the matcher fails and prints it, and
    // front() isn't called on an empty list.
    return faults.empty() ? "no fault" : faults.front().to_string();
}

TEST(HostileInput, SceneFilesAreRefusedWithTheFileAndTheReason) {
    Game game;
    // The checks use this game's assets and tags, so a fault in the shipped content has to stop
    // the test here, before it can be taken for the fault of a row.
    ASSERT_TRUE(game.faults.empty()) << describe_faults(game.faults);
    // The truncated row is 36 characters long and its fault is at column 37, just past the end. Of
    // 5000 opening brackets the 257th is reported, the first beyond 256 levels. Class names are
    // matched with their case: `levelmanage` is unknown though `LevelManage` is a behaviour.
    const std::vector<Case> cases = {
        {"", "Hostile.json: line 1, column 1: malformed JSON"},
        {R"({"scene":"X","objects":[{"name":"A",)", "Hostile.json: line 1, column 37: malformed JSON"},
        {"\xEF\xBB",
         "Hostile.json: line 1, column 2: malformed JSON: syntax error while parsing value - invalid BOM"},  // half a
                                                                                                             // byte-order
                                                                                                             // mark
        {objects(R"({"name":"A","position":[1e400,0,0]})"),
         "Hostile.json: line 1, column 49: malformed JSON: number overflow parsing '1e400'"},
        {objects("{\"name\":\"\xFF\"}"), "ill-formed UTF-8"},
        {std::string(5000, '[') + std::string(5000, ']'), "line 1, column 257: values nest deeper than 256 levels"},
        {nested(5000), "values nest deeper than 256 levels"},
        {objects(R"({"name":"A","children":[{"name":"A"},{"name":"A"}]})"), "A/A: name: two siblings are named"},
        {objects(
             R"({"name":"A","components":[{"type":"Behaviour","class":"LevelManage","fields":{"Levels":"../x"}}]})"),
         "A: Behaviour LevelManage, field \"Levels\": expected an array of object paths, got a string"},
        {objects(R"({"name":"A","components":[{"type":"Behaviour","class":"levelmanage"}]})"),
         "unknown behaviour class \"levelmanage\""},
    };
    for (const Case& c : cases)
        EXPECT_THAT(first_scene_fault(game, c.input), HasSubstr(c.message)) << c.input.substr(0, 80);
}

// Tries the limit from both sides: a chain of 100 objects is read, checked, built and run, and one
// of 101 is refused by read_scene. The longer chain's 204 JSON levels are within the parser's 256,
// so it is the limit on objects that answers.
TEST(HostileInput, ObjectsNestAHundredLevelsDeepAndNoDeeper) {
    Game game;
    std::vector<SceneFault> faults;
    auto doc = parse_json_text(nested(100), "Deep.json", faults);
    ASSERT_TRUE(doc);
    SceneDescription deep = read_scene(*doc, "Deep.json", "", faults);
    SceneCheck(game.engine->assets(), BehaviourRegistry::instance(), game.library->tags()).check(deep, faults);
    // `faults` is used again for the chain of 101, so it has to be empty here for the count of one
    // below to mean that chain alone.
    ASSERT_TRUE(faults.empty()) << describe_faults(faults);
    // At the limit the scene opens and runs.
    game.engine->register_scene("Deep", [&deep](Engine& e) { build_scene(e, deep, e.assets()); });
    // The builder registered above captures `deep` by reference, so `deep` has to outlive this
    // call.
    game.engine->open_scene("Deep");
    game.engine->run_frames(2);
    std::string innermost = "a";
    for (int i = 1; i < 100; ++i) innermost += "/a";
    EXPECT_TRUE(game.engine->find(innermost));

    doc = parse_json_text(nested(101), "Deep.json", faults);
    read_scene(*doc, "Deep.json", "", faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].item, "children");
    EXPECT_EQ(faults[0].message, "objects nest deeper than 100 levels");
}

// Gives the ScriptError's text, or `read` when the script parses. Any other exception passes
// through and fails the test that called.
std::string script_refusal(const std::string& text) {
    try {
        parse_script(text, "hostile.script");
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "read";
}

TEST(HostileInput, ScriptsAreRefusedWithTheLineAndTheReason) {
    const std::vector<Case> cases = {
        {"frames 99999999999999999999", "hostile.script:1: frames takes a count from 0 to 1000000000"},
        {"seconds nan", "hostile.script:1: seconds must be a number, not \"nan\""},
        {"seconds inf", "hostile.script:1: seconds must be a number, not \"inf\""},
        {"tilt nan", "tilt must be a number"},
        {"until active A max inf", "the bound after max must be a number, not \"inf\""},
        {"place Bus 1e999 0", "X must be a number, not \"1e999\""},
        {"place Bus 1 2 nan", "YAW must be a number"},
        {"expect fill Bar < nan", "a fill amount must be a number"},
        {"expect timescale = nan", "a time scale must be a number"},
        {std::string("frames 1\0 2", 11), "hostile.script:1: usage: frames N"},
        {"store K 1\r\nstore K x\r\n", "hostile.script:2: a stored value is a 32-bit whole number, not \"x\""},
        {"\"", "hostile.script:1: a quoted name is not closed"},
        {"frames 1\n" + std::string(100000, 'x'), "hostile.script:2: unknown command"},
    };
    for (const Case& c : cases) EXPECT_THAT(script_refusal(c.input), HasSubstr(c.message)) << c.input.substr(0, 80);
    EXPECT_EQ(script_refusal("# only a comment\n\n  \t\r\n"), "read");
}

// The car selection screen with a rewarded video asked for: the bridge has a callback for
// kind 1 (Car), and nothing for the others.
TEST(HostileInput, HostMessagesAreErrorsNamingWhatIsWrongAndChangeNothing) {
    EngineOptions options;
    options.ads = AdPolicy::None;
    Game game(source_dir() / "content", options);
    Engine& e = *game.engine;
    e.open_scene("CarSelect");
    e.run_frame();
    e.click(e.find("Canvas/UnlockButton"));
    const std::int32_t unlocked = e.store().get("UnlockCars");
    struct Message {
        std::string object, method, argument, error;
    };
    // The last two arguments are valid integers: `-0` is read as 0 and, like 4, gets as far as the
    // bridge, which has no callback for that kind and says so. 2147483648 is one more than the
    // largest 32-bit integer.
    const std::vector<Message> cases = {
        {.object = "Nobody",
         .method = "AdSuccessCallBack",
         .argument = "1",
         .error = "host message AdSuccessCallBack: no object named 'Nobody'"},
        {.object = "", .method = "", .argument = "", .error = "no object named ''"},
        {.object = "AndroidObj",
         .method = "Nope",
         .argument = "1",
         .error = "no behaviour on 'AndroidObj' lists Nope(string)"},
        {.object = "AndroidObj",
         .method = "KeFu",
         .argument = "x",
         .error = "no behaviour on 'AndroidObj' lists KeFu(string)"},  // listed, but takes nothing
        {.object = "AndroidObj",
         .method = "on_update",
         .argument = "",
         .error = "lists on_update(string)"},  // a hook, not a listed method
        {.object = "Canvas",
         .method = "ClickUnlockButton",
         .argument = "",
         .error = "no behaviour on 'Canvas' lists ClickUnlockButton(string)"},
        {.object = "AndroidObj",
         .method = "AdSuccessCallBack",
         .argument = "+1",
         .error = R"("+1" is no decimal 32-bit integer)"},
        {.object = "AndroidObj",
         .method = "AdSuccessCallBack",
         .argument = "1\n",
         .error = "is no decimal 32-bit integer"},
        {.object = "AndroidObj",
         .method = "AdSuccessCallBack",
         .argument = "2147483648",
         .error = R"("2147483648" is no decimal 32-bit integer)"},
        {.object = "AndroidObj",
         .method = "AdSuccessCallBack",
         .argument = "\xD9\xA1",
         .error = "is no decimal 32-bit integer"},  // an Arabic-Indic one
        {.object = "AndroidObj", .method = "AdSuccessCallBack", .argument = "-0", .error = "此委托没有数据None"},
        {.object = "AndroidObj", .method = "AdSuccessCallBack", .argument = "4", .error = "此委托没有数据Weather"},
    };
    for (const Message& m : cases) {
        // The trace keeps the errors of earlier rows, so each row is judged by the growth of the
        // list. Exactly one more also means that back() below is this row's error.
        const std::size_t before = game.errors().size();
        e.post_host_message(m.object, m.method, m.argument);
        e.run_frame();
        std::vector<std::string> errors = game.errors();
        ASSERT_EQ(errors.size(), before + 1) << m.object << " " << m.method << " " << m.argument;
        EXPECT_THAT(errors.back(), HasSubstr(m.error));
        EXPECT_EQ(e.store().get("UnlockCars"), unlocked) << m.argument;
        EXPECT_EQ(e.active_scene_name(), "CarSelect");
    }
    // The bridge still works after all of them.
    e.post_host_message("AndroidObj", "AdSuccessCallBack", "1");
    e.run_frame();
    EXPECT_EQ(e.store().get("UnlockCars"), unlocked + 1);
}

}  // namespace
}  // namespace sr::tests
