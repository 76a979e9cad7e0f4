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

std::string fixture(const std::string& name) { return std::string(SCHOOLRUN_SOURCE_DIR) + "/tests/fixtures/scene_file/" + name; }

json read_fixture(const std::string& name) {
    std::vector<SceneFault> faults;
    auto doc = read_json_file(fixture(name), name, faults);
    EXPECT_TRUE(faults.empty()) << describe_faults(faults);
    return doc.value_or(json());
}

class SceneCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gauge::register_once();
        std::vector<SceneFault> faults;
        read_assets(read_fixture("assets.json"), "assets.json", assets, faults);
        ASSERT_TRUE(faults.empty()) << describe_faults(faults);
    }
    std::vector<std::string> check(const json& doc) {
        std::vector<SceneFault> faults;
        SceneDescription scene = read_scene(doc, "Valid.json", "Valid", faults);
        SceneCheck checker(assets, BehaviourRegistry::instance(), {"Untagged", "MainCamera", "Player", "Level1_Stop1"});
        checker.check(scene, faults);
        std::vector<std::string> lines;
        for (const auto& f : faults) lines.push_back(f.to_string());
        return lines;
    }
    Assets assets;
};

TEST_F(SceneCheckTest, FixtureSceneIsClean) {
    EXPECT_THAT(check(read_fixture("scenes/Valid.json")), ::testing::IsEmpty());
}

struct FaultCase {
    const char* what;
    const char* patch;  // a JSON patch applied to the fixture scene
    const char* expected;  // the whole fault line
};

// Objects: 0 Camera, 1 Door, 2 Stops (A, B), 3 Canvas (Bar, Ok), 4 Manager (AudioSource, Gauge; Left, Right).
const FaultCase fault_cases[] = {
    {"unknown component type", R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"Spinner"}}])",
     "Valid.json: Door: components[1]: unknown component type \"Spinner\""},
    {"unknown behaviour class", R"([{"op":"replace","path":"/objects/4/components/1/class","value":"Gorge"}])",
     "Valid.json: Manager: Behaviour Gorge: unknown behaviour class \"Gorge\""},
    {"unknown field", R"([{"op":"add","path":"/objects/4/components/1/fields/speed","value":3}])",
     "Valid.json: Manager: Behaviour Gauge, field \"speed\": Gauge has no such field"},
    {"wrong type", R"([{"op":"replace","path":"/objects/4/components/1/fields/count","value":"three"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"count\": expected a whole number, got a string"},
    {"fraction for an int", R"([{"op":"replace","path":"/objects/4/components/1/fields/count","value":2.5}])",
     "Valid.json: Manager: Behaviour Gauge, field \"count\": expected a whole number, got a number"},
    {"unresolved object path", R"([{"op":"replace","path":"/objects/4/components/1/fields/target","value":"Dor"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"target\": no object at path \"Dor\""},
    {"unresolved list entry", R"([{"op":"replace","path":"/objects/4/components/1/fields/stops/1","value":"Stops/C"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"stops\"[1]: no object at path \"Stops/C\""},
    {"unknown asset", R"([{"op":"replace","path":"/objects/4/components/1/fields/sound","value":"boop"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"sound\": no sound named \"boop\" in the assets"},
    {"unknown material in a list", R"([{"op":"add","path":"/objects/4/components/1/fields/skies/-","value":"Dusk"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"skies\"[2]: no material named \"Dusk\" in the assets"},
    {"field kind not on the object", R"([{"op":"replace","path":"/objects/4/components/1/fields/bar","value":"Door"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"bar\": the object \"Door\" has no Image"},
    {"duplicate sibling names", R"([{"op":"add","path":"/objects/2/children/-","value":{"name":"A"}}])",
     "Valid.json: Stops/A: name: two siblings are named \"A\"; paths must be unique"},
    {"list shorter than the class uses",
     R"([{"op":"replace","path":"/objects/4/components/1/fields/stops","value":["Stops/A"]}])",
     "Valid.json: Manager: Behaviour Gauge, field \"stops\": the list has 1 entry; the class uses 2"},
    {"unset field", R"([{"op":"remove","path":"/objects/4/components/1/fields/label"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"label\": not set (expected a string)"},
    {"null for a required field", R"([{"op":"replace","path":"/objects/4/components/1/fields/view","value":null}])",
     "Valid.json: Manager: Behaviour Gauge, field \"view\": not set (expected the path of an object with a Camera)"},
    {"needed component missing", R"([{"op":"remove","path":"/objects/4/components/0"}])",
     "Valid.json: Manager: Behaviour Gauge: needs the component AudioSource on \"Manager\""},
    {"needed child missing", R"([{"op":"remove","path":"/objects/4/children/1"}])",
     "Valid.json: Manager: Behaviour Gauge: needs child 1 of \"Manager\", which has 1 children"},
    {"needed clip missing", R"([{"op":"replace","path":"/objects/1/components/0/clips","value":["Door_Close_Anim"]}])",
     "Valid.json: Manager: Behaviour Gauge, field \"target\": the Animation on \"Door\" lacks the clip \"DoorAnim\""},
    {"needed animation player missing", R"([{"op":"remove","path":"/objects/1/components/0"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"target\": needs the component Animation on \"Door\" with the clip "
     "\"DoorAnim\""},
    {"needed parameter missing",
     R"([{"op":"replace","path":"/objects/2/children/1/children/0/components/0/parameters","value":{}}])",
     "Valid.json: Manager: Behaviour Gauge, field \"stops\": the Animator on \"Stops/B/Kid\" lacks the parameter "
     "\"ToWalk\""},
    {"needed child of a list entry missing", R"([{"op":"remove","path":"/objects/2/children/0/children/0"}])",
     "Valid.json: Manager: Behaviour Gauge, field \"stops\": needs child 0 of \"Stops/A\", which has 0 children"},
    {"handler names an unknown method",
     R"([{"op":"replace","path":"/objects/3/children/1/components/0/on_click/0/method","value":"Pong"}])",
     "Valid.json: Canvas/Ok: Button.on_click[0]: Gauge lists no method \"Pong\""},
    {"handler names an unknown class",
     R"([{"op":"replace","path":"/objects/3/children/1/components/0/on_click/0/class","value":"Gorge"}])",
     "Valid.json: Canvas/Ok: Button.on_click[0]: unknown behaviour class \"Gorge\""},
    {"handler's object lacks the class",
     R"([{"op":"replace","path":"/objects/3/children/1/components/0/on_click/0/object","value":"Door"}])",
     "Valid.json: Canvas/Ok: Button.on_click[0]: the object \"Door\" has no Gauge behaviour"},
    {"handler gives an argument to a method without one",
     R"([{"op":"add","path":"/objects/3/children/1/components/0/on_click/0/arg","value":"x"}])",
     "Valid.json: Canvas/Ok: Button.on_click[0]: Gauge.Ping takes no argument, but the handler gives one"},
    {"handler gives a word to a method that takes a number",
     R"([{"op":"replace","path":"/objects/3/children/1/components/0/on_click/0/method","value":"Pick"},
         {"op":"add","path":"/objects/3/children/1/components/0/on_click/0/arg","value":"two"}])",
     "Valid.json: Canvas/Ok: Button.on_click[0]: Gauge.Pick takes a whole number, but the handler gives \"two\""},
    {"unknown tag", R"([{"op":"add","path":"/objects/1/tag","value":"Bogus"}])",
     "Valid.json: Door: tag: unknown tag \"Bogus\" (the known tags are in content/tags.json)"},
    {"unknown object key", R"([{"op":"add","path":"/objects/1/colour","value":"red"}])",
     "Valid.json: Door: colour: unknown key (an object has name, tag, active, position, rotation, scale, components, "
     "children)"},
    {"unknown component key", R"([{"op":"add","path":"/objects/1/components/0/speed","value":2}])",
     "Valid.json: Door: Animation.speed: not a key of Animation"},
    {"wrong component value", R"([{"op":"replace","path":"/objects/3/children/0/components/0/fill","value":"full"}])",
     "Valid.json: Canvas/Bar: Image.fill: expected a number, got a string"},
    {"component asset missing", R"([{"op":"replace","path":"/objects/4/components/0/clip","value":"bop"}])",
     "Valid.json: Manager: AudioSource.clip: no sound named \"bop\" in the assets"},
    {"bad rotation", R"([{"op":"add","path":"/objects/0/rotation","value":[1, 2]}])",
     "Valid.json: Camera: rotation: expected a yaw in degrees, [x, y, z] degrees or {\"quat\": [x, y, z, w]}, "
     "numbers from -1000000 to 1000000"},
    {"scene named apart from its file", R"([{"op":"replace","path":"/scene","value":"Other"}])",
     "Valid.json: scene: the file names the scene \"Other\" but is named after \"Valid\"; the game loads scenes by "
     "file name"},
    {"empty scene name", R"([{"op":"replace","path":"/scene","value":""}])",
     "Valid.json: scene: expected the scene's name as a non-empty string"},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class SceneFaultTest : public SceneCheckTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SceneFaultTest, NamesTheFault) {
    const FaultCase& c = GetParam();
    json doc = read_fixture("scenes/Valid.json").patch(json::parse(c.patch));
    EXPECT_THAT(check(doc), ::testing::Contains(std::string(c.expected))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(EachKind, SceneFaultTest, ::testing::ValuesIn(fault_cases));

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
    {"position beyond float", R"([{"op":"replace","path":"/objects/1/position","value":[3.5e38, 0, 0]}])",
     "Valid.json: Door: position: expected [x, y, z], each from -100000 to 100000 metres"},
    {"position beyond 100 km", R"([{"op":"replace","path":"/objects/1/position","value":[0, 0, -100001]}])",
     "Valid.json: Door: position: expected [x, y, z], each from -100000 to 100000 metres"},
    {"scale of 0", R"([{"op":"add","path":"/objects/1/scale","value":[1, 0, 1]}])",
     "Valid.json: Door: scale: expected [x, y, z], each not 0 and from -1000 to 1000"},
    {"scale beyond float", R"([{"op":"add","path":"/objects/1/scale","value":[1e39, 1, 1]}])",
     "Valid.json: Door: scale: expected [x, y, z], each not 0 and from -1000 to 1000"},
    {"parents carry a child beyond 100 km",
     R"([{"op":"add","path":"/objects/2/position","value":[90000, 0, 0]},
         {"op":"add","path":"/objects/2/scale","value":[2, 2, 2]},
         {"op":"add","path":"/objects/2/children/0/position","value":[6000, 0, 0]}])",
     "Valid.json: Stops/A: position: lies up to 102000 metres from the origin with its parents' positions and "
     "scales; the limit is 100000"},
    {"scales multiply beyond 1000",
     R"([{"op":"add","path":"/objects/2/scale","value":[40, 1, 1]},
         {"op":"add","path":"/objects/2/children/0/scale","value":[1, 1, -30]}])",
     "Valid.json: Stops/A: scale: its scale and its parents' multiply to more than 1000"},
    {"collider size beyond float",
     R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"BoxCollider","size":[1e39, 1]}}])",
     "Valid.json: Door: BoxCollider.size: expected [x, z], numbers above 0 and at most 10000 metres"},
    {"collider size of 0",
     R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"BoxCollider","size":[0, 1]}}])",
     "Valid.json: Door: BoxCollider.size: expected [x, z], numbers above 0 and at most 10000 metres"},
    {"negative radius",
     R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"CircleCollider","radius":-1}}])",
     "Valid.json: Door: CircleCollider.radius: expected a number above 0 and at most 10000 metres, got -1"},
    {"collider centre beyond 100 km",
     R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"BoxCollider","center":[0, 2e5]}}])",
     "Valid.json: Door: BoxCollider.center: expected [x, z], numbers from -100000 to 100000 metres"},
    {"camera view beyond a million", R"([{"op":"add","path":"/objects/0/components/0/view","value":1e7}])",
     "Valid.json: Camera: Camera.view: expected a number from -1000000 to 1000000, got 10000000.0"},
    {"behaviour number beyond float", R"([{"op":"replace","path":"/objects/4/components/1/fields/rate","value":1e39}])",
     "Valid.json: Manager: Behaviour Gauge, field \"rate\": expected a number from -1000000 to 1000000, got 1e+39"},
    {"walk point beyond 100 km",
     R"([{"op":"add","path":"/objects/1/components/-","value":{"type":"Animator","walk":{"points":[[0, 0], [1e6, 0]]}}}])",
     "Valid.json: Door: Animator.walk: expected {\"points\": [[x, z], ...], \"speed\": metres per second}, points "
     "from -100000 to 100000 metres"},
    {"colour beyond float",
     R"([{"op":"add","path":"/objects/3/children/0/components/0/color","value":[1, 1, 1e300, 1]}])",
     "Valid.json: Canvas/Bar: Image.color: expected [r, g, b, a], numbers from -1000000 to 1000000"},
};

class SceneBoundTest : public SceneCheckTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SceneBoundTest, NamesTheNumber) {
    const FaultCase& c = GetParam();
    json doc = read_fixture("scenes/Valid.json").patch(json::parse(c.patch));
    EXPECT_THAT(check(doc), ::testing::Contains(std::string(c.expected))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(ContentBounds, SceneBoundTest, ::testing::ValuesIn(bound_cases));

// Colliders, bodies and objects past their limits, each in a scene generated for it (one
// past the limit; the limit itself passes).
TEST_F(SceneCheckTest, CountsBeyondTheLimitsAreFaults) {
    struct Case {
        std::size_t objects;
        json component;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {1'001, {{"type", "BoxCollider"}}, "Valid.json: the scene has 1001 colliders; a scene may have at most 1000"},
        {101, {{"type", "RigidBody"}}, "Valid.json: the scene has 101 rigid bodies; a scene may have at most 100"},
        {10'001 - 13, nullptr, "Valid.json: the scene has 10001 objects; a scene may have at most 10000"},
    };
    for (const Case& c : cases) {
        for (std::size_t n : {c.objects - 1, c.objects}) {
            json doc = read_fixture("scenes/Valid.json");
            json& stops = doc["objects"][2]["children"];
            for (std::size_t i = 0; i < n; ++i) {
                json object = {{"name", "x" + std::to_string(i)}};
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

TEST(JsonFileTest, ColumnsCountCharactersNotBytes) {
    // The bad literal starts at byte 11, the 8th character.
    EXPECT_EQ(position_of("{\"名字\": tru}", 11).column, 8);
}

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
        Assets assets;
        std::vector<SceneFault> faults;
        read_assets(json::parse(c.doc), "assets.json", assets, faults);
        ASSERT_EQ(faults.size(), 1u) << c.doc;
        EXPECT_THAT(faults[0].to_string(), HasSubstr(std::string("assets.json: ") + c.expected)) << c.doc;
        EXPECT_FALSE(assets.find_sound("hum").valid());
        EXPECT_EQ(assets.find_clip("Fade"), -1);
    }
}

}  // namespace
}  // namespace sr::tests
