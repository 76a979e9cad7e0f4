// The scene check on the fixture scene, and on copies of it with one fault each.
#include "engine/scene_file/scene_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets.h"
#include "engine/behaviour_registry.h"
#include "engine/scene_file/asset_file.h"
#include "engine/scene_file/json_file.h"
#include "engine/scene_file/scene_description.h"
#include "tests/scene_file/gauge.h"

namespace sr::tests {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

std::string fixture(const std::string& name) {
    return std::string(SCHOOLRUN_SOURCE_DIR) + "/tests/fixtures/scene_file/" + name;
}

// Reads a fixture that is expected to have no faults. A fault is recorded with EXPECT because
// ASSERT returns without a value and can't be used in a function that returns one; the caller then
// gets a null json and goes on, with the failure already on record.
json read_fixture(const std::string& name) {
    std::vector<SceneFault> faults;
    auto doc = read_json_file(fixture(name), name, faults);
    EXPECT_TRUE(faults.empty()) << describe_faults(faults);
    return doc.value_or(json());
}

// Shared ground of the scene tests: Gauge registered and the fixture's assets loaded before each
// test, and `check`, which takes a document through reading and checking and gives the faults as
// lines of text. GoogleTest makes a new object for each test, so `assets` starts empty each time.
class SceneCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gauge::register_once();
        std::vector<SceneFault> faults;
        // The scene names sounds, materials and clips that must be found here; a fault in the
        // asset file could show up as scene faults, so the test stops before that.
        read_assets(read_fixture("assets.json"), "assets.json", assets, faults);
        ASSERT_TRUE(faults.empty()) << describe_faults(faults);
    }
    // Returns the faults of reading and of checking together, in the order found. The scene is
    // checked even when reading has already found faults, which is what lets one document report
    // faults of both stages.
    std::vector<std::string> check(const json& doc) {
        std::vector<SceneFault> faults;
        // `Valid` is the name the scene is held to: a document whose `scene` is `Other` gives a
        // fault, since the game loads scenes by file name.
        SceneDescription scene = read_scene(doc, "Valid.json", "Valid", faults);
        // The known tags are given here by hand and not read from content/tags.json, so a new tag
        // used in the fixture scene has to be added here too.
        SceneCheck checker(assets, BehaviourRegistry::instance(), {"Untagged", "MainCamera", "Player", "Level1_Stop1"});
        checker.check(scene, faults);
        std::vector<std::string> lines;
        for (const auto& f : faults) lines.push_back(f.to_string());
        return lines;
    }
    Assets assets;
};

// The other tests of the scene stand on this one. They patch or extend the same scene and put the
// faults down to the change, which holds just as long as the unchanged scene has none.
TEST_F(SceneCheckTest, FixtureSceneIsClean) {
    EXPECT_THAT(check(read_fixture("scenes/Valid.json")), ::testing::IsEmpty());
}

struct FaultCase {
    const char* what;
    const char* patch;     // a JSON patch applied to the fixture scene
    const char* expected;  // the whole fault line
};

// Objects: 0 Camera, 1 Door, 2 Stops (A, B), 3 Canvas (Bar, Ok), 4 Manager (AudioSource, Gauge; Left, Right).
const FaultCase fault_cases[] = {
    {.what = "unknown component type",
     .patch = R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"Spinner"}}])",
     .expected = "Valid.json: Door: components[1]: unknown component type \"Spinner\""},
    {.what = "unknown behaviour class",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/class","value":"Gorge"}])",
     .expected = "Valid.json: Manager: Behaviour Gorge: unknown behaviour class \"Gorge\""},
    {.what = "unknown field",
     .patch = R"([{"op":"add","path":"/objects/4/components/1/fields/speed","value":3}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"speed\": Gauge has no such field"},
    {.what = "wrong type",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/count","value":"three"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"count\": expected a whole number, got a string"},
    {.what = "fraction for an int",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/count","value":2.5}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"count\": expected a whole number, got a number"},
    {.what = "unresolved object path",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/target","value":"Dor"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"target\": no object at path \"Dor\""},
    {.what = "unresolved list entry",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/stops/1","value":"Stops/C"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"stops\"[1]: no object at path \"Stops/C\""},
    {.what = "unknown asset",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/sound","value":"boop"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"sound\": no sound named \"boop\" in the assets"},
    {.what = "unknown material in a list",
     .patch = R"([{"op":"add","path":"/objects/4/components/1/fields/skies/-","value":"Dusk"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"skies\"[2]: no material named \"Dusk\" in the assets"},
    {.what = "field kind not on the object",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/bar","value":"Door"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"bar\": the object \"Door\" has no Image"},
    {.what = "duplicate sibling names",
     .patch = R"([{"op":"add","path":"/objects/2/children/-","value":{"name":"A"}}])",
     .expected = "Valid.json: Stops/A: name: two siblings are named \"A\"; paths must be unique"},
    {.what = "list shorter than the class uses",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/stops","value":["Stops/A"]}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"stops\": the list has 1 entry; the class uses 2"},
    {.what = "unset field",
     .patch = R"([{"op":"remove","path":"/objects/4/components/1/fields/label"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"label\": not set (expected a string)"},
    {.what = "null for a required field",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/view","value":null}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"view\": not set (expected the path of an object with a "
                 "Camera)"},
    {.what = "needed component missing",
     .patch = R"([{"op":"remove","path":"/objects/4/components/0"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge: needs the component AudioSource on \"Manager\""},
    {.what = "needed child missing",
     .patch = R"([{"op":"remove","path":"/objects/4/children/1"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge: needs child 1 of \"Manager\", which has 1 children"},
    {.what = "needed clip missing",
     .patch = R"([{"op":"replace","path":"/objects/1/components/0/clips","value":["Door_Close_Anim"]}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"target\": the Animation on \"Door\" lacks the clip "
                 "\"DoorAnim\""},
    {.what = "needed animation player missing",
     .patch = R"([{"op":"remove","path":"/objects/1/components/0"}])",
     .expected = "Valid.json: Manager: Behaviour Gauge, field \"target\": needs the component Animation on \"Door\" "
                 "with the clip "
                 "\"DoorAnim\""},
    {.what = "needed parameter missing",
     .patch = R"([{"op":"replace","path":"/objects/2/children/1/children/0/components/0/parameters","value":{}}])",
     .expected =
         "Valid.json: Manager: Behaviour Gauge, field \"stops\": the Animator on \"Stops/B/Kid\" lacks the parameter "
         "\"ToWalk\""},
    {.what = "needed child of a list entry missing",
     .patch = R"([{"op":"remove","path":"/objects/2/children/0/children/0"}])",
     .expected =
         "Valid.json: Manager: Behaviour Gauge, field \"stops\": needs child 0 of \"Stops/A\", which has 0 children"},
    {.what = "handler names an unknown method",
     .patch = R"([{"op":"replace","path":"/objects/3/children/1/components/0/on_click/0/method","value":"Pong"}])",
     .expected = "Valid.json: Canvas/Ok: Button.on_click[0]: Gauge lists no method \"Pong\""},
    {.what = "handler names an unknown class",
     .patch = R"([{"op":"replace","path":"/objects/3/children/1/components/0/on_click/0/class","value":"Gorge"}])",
     .expected = "Valid.json: Canvas/Ok: Button.on_click[0]: unknown behaviour class \"Gorge\""},
    {.what = "handler's object lacks the class",
     .patch = R"([{"op":"replace","path":"/objects/3/children/1/components/0/on_click/0/object","value":"Door"}])",
     .expected = "Valid.json: Canvas/Ok: Button.on_click[0]: the object \"Door\" has no Gauge behaviour"},
    {.what = "handler gives an argument to a method without one",
     .patch = R"([{"op":"add","path":"/objects/3/children/1/components/0/on_click/0/arg","value":"x"}])",
     .expected = "Valid.json: Canvas/Ok: Button.on_click[0]: Gauge.Ping takes no argument, but the handler gives one"},
    {.what = "handler gives a word to a method that takes a number",
     .patch = R"([{"op":"replace","path":"/objects/3/children/1/components/0/on_click/0/method","value":"Pick"},
         {"op":"add","path":"/objects/3/children/1/components/0/on_click/0/arg","value":"two"}])",
     .expected =
         "Valid.json: Canvas/Ok: Button.on_click[0]: Gauge.Pick takes a whole number, but the handler gives \"two\""},
    {.what = "unknown tag",
     .patch = R"([{"op":"add","path":"/objects/1/tag","value":"Bogus"}])",
     .expected = "Valid.json: Door: tag: unknown tag \"Bogus\" (the known tags are in content/tags.json)"},
    {.what = "unknown object key",
     .patch = R"([{"op":"add","path":"/objects/1/colour","value":"red"}])",
     .expected = "Valid.json: Door: colour: unknown key (an object has name, tag, active, position, rotation, scale, "
                 "components, "
                 "children)"},
    {.what = "unknown component key",
     .patch = R"([{"op":"add","path":"/objects/1/components/0/speed","value":2}])",
     .expected = "Valid.json: Door: Animation.speed: not a key of Animation"},
    {.what = "wrong component value",
     .patch = R"([{"op":"replace","path":"/objects/3/children/0/components/0/fill","value":"full"}])",
     .expected = "Valid.json: Canvas/Bar: Image.fill: expected a number, got a string"},
    {.what = "component asset missing",
     .patch = R"([{"op":"replace","path":"/objects/4/components/0/clip","value":"bop"}])",
     .expected = "Valid.json: Manager: AudioSource.clip: no sound named \"bop\" in the assets"},
    {.what = "bad rotation",
     .patch = R"([{"op":"add","path":"/objects/0/rotation","value":[1, 2]}])",
     .expected =
         "Valid.json: Camera: rotation: expected a yaw in degrees, [x, y, z] degrees or {\"quat\": [x, y, z, w]}, "
         "numbers from -1000000 to 1000000"},
    {.what = "scene named apart from its file",
     .patch = R"([{"op":"replace","path":"/scene","value":"Other"}])",
     .expected =
         "Valid.json: scene: the file names the scene \"Other\" but is named after \"Valid\"; the game loads scenes by "
         "file name"},
    {.what = "empty scene name",
     .patch = R"([{"op":"replace","path":"/scene","value":""}])",
     .expected = "Valid.json: scene: expected the scene's name as a non-empty string"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaultCase. Without it a failing case would be printed as the bytes of the struct, which are
// three pointers.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

// SceneCheckTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SceneFaultTest : public SceneCheckTest, public ::testing::WithParamInterface<FaultCase> {};

// A patch addresses objects by index, and `-` appends to an array. In the first row a component is
// added to Door, objects[1], which has one Animation, so the new one is named components[1].
// Removing Manager's component 0 takes away its AudioSource, and Gauge's need for one then fails.
// Moving objects about in Valid.json therefore means going through the patches as well.
TEST_P(SceneFaultTest, NamesTheFault) {
    const FaultCase& c = GetParam();
    // patch() returns a changed copy and applies its operations in order. It throws when a path to
    // replace or remove doesn't exist, so a row that no longer fits the fixture fails loudly.
    json doc = read_fixture("scenes/Valid.json").patch(json::parse(c.patch));
    // Contains rather than an exact list: a change may have consequences elsewhere in the scene,
    // and the row is about this one line, which must match in full.
    EXPECT_THAT(check(doc), ::testing::Contains(std::string(c.expected))) << c.what;
}

// No name generator is given, so the cases are numbered by their place in the table. A row put in
// the middle renumbers those after it; the text from PrintTo tells which is meant.
INSTANTIATE_TEST_SUITE_P(EachKind, SceneFaultTest, ::testing::ValuesIn(fault_cases));

// Three unrelated changes in one document. The check has to go on past each fault, since stopping
// at the first would give 1 and not 3. The new component is appended behind Door's own, so no path
// in the patch is shifted by an earlier operation.
TEST_F(SceneCheckTest, ReportsEveryFaultNotJustTheFirst) {
    json doc = read_fixture("scenes/Valid.json").patch(json::parse(R"([
        {"op":"add","path":"/objects/1/tag","value":"Bogus"},
        {"op":"remove","path":"/objects/4/components/1/fields/label"},
        {"op":"add","path":"/objects/1/components/-","value":{"type":"Spinner"}}])"));
    EXPECT_EQ(check(doc).size(), 3u);
}

// Numbers the engine could not hold, and counts past the documented limits: each a fault the
// check names, so that no such value reaches the engine (or the physics library) at all.
const FaultCase bound_cases[] = {
    {.what = "position beyond float",
     .patch = R"([{"op":"replace","path":"/objects/1/position","value":[3.5e38, 0, 0]}])",
     .expected = "Valid.json: Door: position: expected [x, y, z], each from -100000 to 100000 metres"},
    {.what = "position beyond 100 km",
     .patch = R"([{"op":"replace","path":"/objects/1/position","value":[0, 0, -100001]}])",
     .expected = "Valid.json: Door: position: expected [x, y, z], each from -100000 to 100000 metres"},
    {.what = "scale of 0",
     .patch = R"([{"op":"add","path":"/objects/1/scale","value":[1, 0, 1]}])",
     .expected = "Valid.json: Door: scale: expected [x, y, z], each not 0 and from -1000 to 1000"},
    {.what = "scale beyond float",
     .patch = R"([{"op":"add","path":"/objects/1/scale","value":[1e39, 1, 1]}])",
     .expected = "Valid.json: Door: scale: expected [x, y, z], each not 0 and from -1000 to 1000"},
    {.what = "parents carry a child beyond 100 km",
     .patch = R"([{"op":"add","path":"/objects/2/position","value":[90000, 0, 0]},
         {"op":"add","path":"/objects/2/scale","value":[2, 2, 2]},
         {"op":"add","path":"/objects/2/children/0/position","value":[6000, 0, 0]}])",
     .expected =
         "Valid.json: Stops/A: position: lies up to 102000 metres from the origin with its parents' positions and "
         "scales; the limit is 100000"},
    {.what = "scales multiply beyond 1000",
     .patch = R"([{"op":"add","path":"/objects/2/scale","value":[40, 1, 1]},
         {"op":"add","path":"/objects/2/children/0/scale","value":[1, 1, -30]}])",
     .expected = "Valid.json: Stops/A: scale: its scale and its parents' multiply to more than 1000"},
    {.what = "collider size beyond float",
     .patch = R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"BoxCollider","size":[1e39, 1]}}])",
     .expected = "Valid.json: Door: BoxCollider.size: expected [x, z], numbers above 0 and at most 10000 metres"},
    {.what = "collider size of 0",
     .patch = R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"BoxCollider","size":[0, 1]}}])",
     .expected = "Valid.json: Door: BoxCollider.size: expected [x, z], numbers above 0 and at most 10000 metres"},
    {.what = "negative radius",
     .patch = R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"CircleCollider","radius":-1}}])",
     .expected = "Valid.json: Door: CircleCollider.radius: expected a number above 0 and at most 10000 metres, got -1"},
    {.what = "collider centre beyond 100 km",
     .patch = R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"BoxCollider","center":[0, 2e5]}}])",
     .expected = "Valid.json: Door: BoxCollider.center: expected [x, z], numbers from -100000 to 100000 metres"},
    {.what = "camera view beyond a million",
     .patch = R"([{"op":"add","path":"/objects/0/components/0/view","value":1e7}])",
     .expected = "Valid.json: Camera: Camera.view: expected a number from -1000000 to 1000000, got 10000000.0"},
    {.what = "behaviour number beyond float",
     .patch = R"([{"op":"replace","path":"/objects/4/components/1/fields/rate","value":1e39}])",
     .expected =
         "Valid.json: Manager: Behaviour Gauge, field \"rate\": expected a number from -1000000 to 1000000, got 1e+39"},
    {.what = "walk point beyond 100 km",
     .patch =
         R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"Animator","walk":{"points":[[0, 0], [1e6, 0]]}}}])",
     .expected =
         "Valid.json: Door: Animator.walk: expected {\"points\": [[x, z], ...], \"speed\": metres per second}, points "
         "from -100000 to 100000 metres"},
    {.what = "colour beyond float",
     .patch = R"([{"op":"add","path":"/objects/3/children/0/components/0/color","value":[1, 1, 1e300, 1]}])",
     .expected = "Valid.json: Canvas/Bar: Image.color: expected [r, g, b, a], numbers from -1000000 to 1000000"},
};

class SceneBoundTest : public SceneCheckTest, public ::testing::WithParamInterface<FaultCase> {};

// Some rows pass a limit through numbers that are each within bounds. Stops at 90000 with scale 2
// carries its child at 6000 to 90000 + 2 * 6000 = 102000 metres, past 100000. Scales of 40 on x
// and -30 on z count as 1200, past 1000, though they lie on different axes and one is negative.
// Others hold one number too large: 1e39 fits a double, so the parser takes it, but it is above
// the largest float, about 3.4e38, and is left for the check to refuse.
TEST_P(SceneBoundTest, NamesTheNumber) {
    const FaultCase& c = GetParam();
    json doc = read_fixture("scenes/Valid.json").patch(json::parse(c.patch));
    EXPECT_THAT(check(doc), ::testing::Contains(std::string(c.expected))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(ContentBounds, SceneBoundTest, ::testing::ValuesIn(bound_cases));

// Colliders, bodies and objects past their limits, each in a scene generated for it (one
// past the limit; the limit itself passes).
TEST_F(SceneCheckTest, CountsBeyondTheLimitsAreFaults) {
    // `objects` is how many objects are added in the failing run, one more than still passes.
    // `component` goes on each of them, and null means objects with no component.
    struct Case {
        std::size_t objects;
        json component;
        std::string expected;
    };
    // The fixture scene has no colliders or rigid bodies, so the added ones are the whole count.
    // It does have 13 objects of its own, counting children at every level, so 9988 added make
    // 10001. An object added to Valid.json changes the 13.
    const std::vector<Case> cases = {
        {.objects = 1'001,
         .component = {{"type", "BoxCollider"}},
         .expected = "Valid.json: the scene has 1001 colliders; a scene may have at most 1000"},
        {.objects = 101,
         .component = {{"type", "RigidBody"}},
         .expected = "Valid.json: the scene has 101 rigid bodies; a scene may have at most 100"},
        {.objects = 10'001 - 13,
         .component = nullptr,
         .expected = "Valid.json: the scene has 10001 objects; a scene may have at most 10000"},
    };
    for (const Case& c : cases) {
        // Runs each limit twice: with 1000 colliders the scene must pass, with 1001 it must give
        // the fault.
        for (std::size_t n : {c.objects - 1, c.objects}) {
            json doc = read_fixture("scenes/Valid.json");
            // The new objects go behind A and B under Stops, so existing paths such as `Stops/A`,
            // and with them the `stops` of Gauge, still resolve.
            json& stops = doc["objects"][2]["children"];
            for (std::size_t i = 0; i < n; ++i) {
                // Siblings must differ in name, or the repeats would add faults of their own
                // beside the one looked for.
                json object = {{"name", "x" + std::to_string(i)}};
                // json::array states that a list of one is meant; bare braces around a single json
                // can be taken as a copy of it.
                if (!c.component.is_null()) object["components"] = json::array({c.component});
                stops.push_back(object);
            }
            std::vector<std::string> faults = check(doc);
            if (n < c.objects) {
                EXPECT_THAT(faults, ::testing::IsEmpty()) << c.expected;
            } else {
                ASSERT_EQ(faults.size(), 1u) << c.expected;
                EXPECT_THAT(faults[0], HasSubstr(c.expected));
            }
        }
    }
}

// A file that doesn't parse gives no document and a single fault, which carries the line and
// column where parsing stopped.
TEST(JsonFileTest, MalformedJsonGivesLineAndColumn) {
    std::vector<SceneFault> faults;
    auto doc = read_json_file(fixture("scenes/Broken.json"), "Broken.json", faults);
    EXPECT_FALSE(doc);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_THAT(faults[0].to_string(), HasSubstr("Broken.json: line 4, column 18: malformed JSON: syntax error"));
}

// Well-formed JSON that reading still refuses: nesting past the limit (every walk over a value
// recurses once per level) and a key given twice (the parser would keep only the last).
TEST(JsonFileTest, DeepNestingAndRepeatedKeysAreFaults) {
    struct Case {
        std::string text;
        std::string expected;  // "" when the text is read
    };
    // Makes `depth` arrays, each inside the last: nested(2) is `[[]]`. In nested(257) the 257th
    // opening bracket stands at column 257, which is where the fault is placed however many
    // follow.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::vector<Case> cases = {
        {nested(max_json_depth), ""},
        {nested(max_json_depth + 1), "Deep.json: line 1, column 257: values nest deeper than 256 levels"},
        {nested(100'000), "Deep.json: line 1, column 257: values nest deeper than 256 levels"},
        {"{\"a\": {\"b\": " + nested(300) + "}}", "values nest deeper than 256 levels"},
        {R"({"a": 1, "b": {"a": 2}})", ""},
        {R"({"a": 1,
  "a": 2})",
         "Deep.json: line 2, column 3: the key \"a\" appears twice in one object"},
        {R"({"x": [{"k": 1, "k": 1}]})", "Deep.json: line 1, column 17: the key \"k\" appears twice in one object"},
        {R"({"A": 1, "\u0041": 2})", "the key \"A\" appears twice in one object"},
        {R"({"a\"": 1, "a": 2, "[{": 3})", ""},
    };
    for (const Case& c : cases) {
        std::vector<SceneFault> faults;
        auto doc = parse_json_text(c.text, "Deep.json", faults);
        if (c.expected.empty()) {
            EXPECT_TRUE(doc) << c.text.substr(0, 60);
            EXPECT_TRUE(faults.empty()) << describe_faults(faults);
        } else {
            EXPECT_FALSE(doc) << c.text.substr(0, 60);
            ASSERT_EQ(faults.size(), 1u) << c.text.substr(0, 60);
            EXPECT_THAT(faults[0].to_string(), HasSubstr(c.expected));
        }
    }
}

// position_of takes a byte offset counted from 0 and gives a column counted from 1. The two
// Chinese characters take three bytes each, so `t` is at byte 11 but is the 8th character;
// counting bytes would give column 12.
TEST(JsonFileTest, ColumnsCountCharactersNotBytes) {
    // The bad literal starts at byte 11, the 8th character.
    EXPECT_EQ(position_of("{\"名字\": tru}", 11).column, 8);
}

// An asset with a fault is reported by kind and name and isn't installed, so a lookup finds
// nothing under that name rather than half an asset. Some rows turn on the order of the checks: a
// duration of 100000 is within the general range for numbers and meets the limit of 600 seconds,
// while 1e12 is stopped by the range first. The notes last 400 and 201 seconds, each short enough
// alone, but 601 together.
TEST(AssetFileTest, BadAssetsAreNamedAndLeftOut) {
    struct Case {
        const char* doc;
        const char* expected;
    } cases[] = {
        {R"({"sounds": {"hum": {"wave": "triangle"}}})", "sounds \"hum\": \"wave\" must be square, sine, saw or noise"},
        {R"({"sounds": {"hum": {"volume": 3}}})", "sounds \"hum\": \"volume\" must be from 0 to 1"},
        {R"({"clips": {"Fade": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}})",
         "clips \"Fade\": track 0: \"property\" must be position, yaw, scale, alpha, fill or active"},
        {R"({"clips": {"Fade": {"tracks": [{"property": "position", "keys": [[0, 1]]}]}}})",
         "clips \"Fade\": track 0: each key is [t, x, y, z]"},
        {R"({"clips": {"Fade": {"tracks": [{"property": "alpha", "keys": [[1, 1], [0, 0]]}]}}})",
         "clips \"Fade\": track 0: keys must be in time order"},
        {R"({"meshes": {"car": {"shape": "blob"}}})", "meshes \"car\": \"shape\" must be box"},
        {R"({"materials": {"Sky": {"top": [1, 1]}}})", "materials \"Sky\": \"top\" must be [r, g, b] or [r, g, b, a]"},
        {R"({"fonts": {}})", "fonts: unknown asset kind"},
        {R"({"sounds": {"hum": {"duration": 100000}}})", "sounds \"hum\": \"duration\" is at most 600 seconds"},
        {R"({"sounds": {"hum": {"duration": 1e12}}})", "sounds \"hum\": \"duration\" must be a number from"},
        {R"({"sounds": {"hum": {"notes": [[440, 400], [0, 201]]}}})",
         "sounds \"hum\": \"notes\" last at most 600 seconds together"},
        {R"({"sounds": {"hum": {"freq": 1e39}}})",
         "sounds \"hum\": \"freq\" must be a number from -1000000 to 1000000"},
        {R"({"meshes": {"car": {"size": [0, 2]}}})", "meshes \"car\": \"size\" must be [width, depth], each above 0"},
        {R"({"clips": {"Fade": {"length": 1e39}}})", "clips \"Fade\": \"length\" must be a number from"},
        {R"({"clips": {"Fade": {"tracks": [{"property": "alpha", "keys": [[0, 1e39]]}]}}})",
         "clips \"Fade\": track 0: each key is [t, v]"},
    };
    for (const auto& c : cases) {
        // A new Assets for each row, so nothing installed by one can be found by the next.
        Assets assets;
        std::vector<SceneFault> faults;
        read_assets(json::parse(c.doc), "assets.json", assets, faults);
        ASSERT_EQ(faults.size(), 1u) << c.doc;
        EXPECT_THAT(faults[0].to_string(), HasSubstr(std::string("assets.json: ") + c.expected)) << c.doc;
        // The rows for sounds use `hum` and those for clips use `Fade`, so the same two lookups
        // serve the whole table. find_clip answers -1 for a name it doesn't have.
        EXPECT_FALSE(assets.find_sound("hum").valid());
        EXPECT_EQ(assets.find_clip("Fade"), -1);
    }
}

}  // namespace
}  // namespace sr::tests
