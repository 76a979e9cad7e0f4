// Scene names resolved the same way by the check and by the engine: a scene file's own name
// first, then an alias; an alias named like a scene file is a fault and is never installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"

namespace sr::tests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A content folder with two empty scenes, A and B, and the given aliases.json.
fs::path content_with_aliases(const std::string& aliases) {
    fs::path dir = fs::temp_directory_path() / ("schoolrun_aliases_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "assets.json") << "{}";
    std::ofstream(dir / "tags.json") << R"({"tags": ["Untagged"]})";
    for (const char* scene : {"A", "B"})
        std::ofstream(dir / "scenes" / (std::string(scene) + ".json"))
            << R"({"scene": ")" << scene << R"(", "objects": [{"name": "In)" << scene << R"("}]})";
    std::ofstream(dir / "scenes" / "aliases.json") << aliases;
    return dir;
}

TEST(Aliases, TheCheckAndTheEngineOpenTheSameScene) {
    struct Case {
        std::string aliases;
        std::string name;    // the name opened
        std::string opened;  // the scene it opens
        std::string fault;   // a piece of the one fault of aliases.json, "" for none
    };
    const std::vector<Case> cases = {
        {.aliases = R"({"Play": "A"})", .name = "Play", .opened = "A", .fault = ""},
        {.aliases = R"({"B": "A"})",
         .name = "B",
         .opened = "B",
         .fault = "aliases.json: B: is the name of a scene file"},
        {.aliases = R"({"A": "A"})",
         .name = "A",
         .opened = "A",
         .fault = "aliases.json: A: is the name of a scene file"},
        {.aliases = R"({"Play": "Nope"})",
         .name = "A",
         .opened = "A",
         .fault = "aliases.json: Play: no scene file for \"Nope\""},
    };
    for (const Case& c : cases) {
        fs::path dir = content_with_aliases(c.aliases);
        Engine engine;
        std::vector<SceneFault> faults;
        auto library = load_content(engine, dir, faults);
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << describe_faults(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.aliases;
            EXPECT_THAT(faults[0].to_string(), HasSubstr(c.fault));
        }
        EXPECT_EQ(library->resolve(c.name), c.opened) << c.aliases;
        EXPECT_TRUE(library->check(c.name, faults)) << describe_faults(faults);
        engine.open_scene(c.name);
        EXPECT_EQ(engine.active_scene_name(), c.opened) << c.aliases;
        EXPECT_TRUE(engine.find("In" + c.opened)) << c.aliases;
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace sr::tests
