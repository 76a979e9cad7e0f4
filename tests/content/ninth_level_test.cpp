// A ninth level added by data alone: the shipped tables with tests/fixtures/ninth_level's
// level appended, and the content the generator writes for them. The level screen, the level
// manager, autoplay and the store command all pick it up with no code changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene_file/game_tables_file.h"
#include "engine/store/progress_store.h"
#include "platform/game_tables.h"
#include "platform/ui.h"
#include "tests/autoplay/run_schoolrun.h"
#include "tests/content/content_fixture.h"

namespace sr::tests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path source_dir = SCHOOLRUN_SOURCE_DIR;

// The content folder of the nine levels, written once per test program and removed after.
class NinthLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir() = fs::temp_directory_path() / ("sr_ninth_level_" + std::to_string(::getpid()));
        fs::remove_all(dir());
        fs::copy(source_dir / "content", dir(), fs::copy_options::recursive);
        nlohmann::json tables = nlohmann::json::parse(std::ifstream(source_dir / "content" / "game_tables.json"));
        tables["levels"].push_back(
            nlohmann::json::parse(std::ifstream(source_dir / "tests" / "fixtures" / "ninth_level" / "level9.json")));
        const fs::path table_file = dir() / "nine_levels.json";
        std::ofstream(table_file) << tables.dump(1);
        const std::string generate = "python3 '" + (source_dir / "content" / "generator" / "generate.py").string() +
                                     "' '" + dir().string() + "' --tables '" + table_file.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(generate.c_str()), 0) << generate;
    }
    static void TearDownTestSuite() {
        fs::remove_all(dir());
        // Later tests in this program see the game's own tables again.
        std::vector<SceneFault> faults;
        load_game_tables(source_dir / "content", "content/game_tables.json", faults);
    }
    static fs::path& dir() {
        static fs::path d;
        return d;
    }

    // The nine-level content in a headless engine, its tables the ones the game reads.
    struct Game {
        Game() : engine(options()) {
            library = load_content(engine, dir(), faults);
            // After the content, as the game does.
            register_all();
        }
        static EngineOptions options() {
            EngineOptions o;
            o.ads = AdPolicy::Watch;
            return o;
        }
        Engine engine;
        std::vector<SceneFault> faults;
        std::shared_ptr<ContentLibrary> library;
    };
};

TEST_F(NinthLevel, TheContentPassesTheCheck) {
    ProgramRun r = run_schoolrun("check --content '" + dir().string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(game_tables().level_count(), 8) << "reading another folder's tables leaves this program's alone";
}

TEST_F(NinthLevel, TheLevelScreenOffersItAndStoresItsNumber) {
    Game g;
    ASSERT_TRUE(g.faults.empty()) << describe_faults(g.faults);
    ASSERT_EQ(game_tables().level_count(), 9);
    g.engine.store().set("UnlockLevels", 9);
    g.engine.open_scene("LevelSelection_sir");
    g.engine.run_frames(2);
    Ref<GameObject> item = g.engine.find("Canvas/Items/Level9");
    ASSERT_TRUE(item);
    EXPECT_FALSE(g.engine.find("Canvas/Items/Level9/Lock")->active_self());
    g.engine.click(item);
    g.engine.run_frames(2);
    EXPECT_EQ(g.engine.store().get("LevelNo"), 9);
}

// The classes are registered once per program, here while nine levels are in use; the lists
// a class indexes by level must still be checked against the tables in use later.
TEST_F(NinthLevel, TheShippedContentStillChecksCleanAfterIt) {
    { Game g; }
    std::vector<SceneFault> faults;
    load_game_tables(source_dir / "content", "content/game_tables.json", faults);
    ASSERT_EQ(game_tables().level_count(), 8);
    EngineOptions o;
    Engine engine(o);
    load_content(engine, source_dir / "content", faults);
    ASSERT_TRUE(faults.empty()) << describe_faults(faults);
    for (const char* scene : {"Zorv City", "LevelSelection_sir", "CarSelect"})
        EXPECT_NO_THROW(engine.open_scene(scene));
}

TEST_F(NinthLevel, LevelManageSetsItUpAndNextWrapsAfterIt) {
    Game g;
    ASSERT_TRUE(g.faults.empty()) << describe_faults(g.faults);
    Engine& e = g.engine;
    e.store().set("LevelNo", 9);
    e.store().set("CarNo", game_tables().bus_number());
    e.open_scene("Zorv City");
    e.run_frames(2);
    EXPECT_TRUE(e.find("Levels/Level9")->active_self());
    EXPECT_FALSE(e.find("Levels/Level8")->active_self());
    const Vec3 start = e.find("Levels/Level9/Start")->position(), at = e.find("BigBus")->position();
    EXPECT_NEAR(at.x, start.x, 0.01);
    EXPECT_NEAR(at.z, start.z, 0.01);
    EXPECT_EQ(e.find("Canvas/BusMessage/Back/English")->find_component<Text>()->text(),
              "Level nine: once round the town");
    e.run_frames(120);  // the typewriter, a character every 0.1 s
    EXPECT_THAT(e.find("Canvas/BusMessage/Back/Text")->find_component<Text>()->text(), ::testing::StartsWith("第九关"));

    e.call_method(e.find("BigBus/BusLevel"), "LevelManage", "Next");
    EXPECT_EQ(e.store().get("LevelNo"), 1) << "after the last level comes the first";
    e.store().set("LevelNo", 8);
    e.run_frames(2);
    e.call_method(e.find("BigBus/BusLevel"), "LevelManage", "Next");
    EXPECT_EQ(e.store().get("LevelNo"), 9) << "the eighth level is no longer the last";
}

TEST_F(NinthLevel, AutoplayChoosesAndPlaysIt) {
    ProgramRun r = run_schoolrun("autoplay --levels 9 --content '" + dir().string() + "'");
    // Level 9 has no route rows, so its countdown runs out: what matters is that it was played.
    EXPECT_THAT(r.output, HasSubstr("level 9 (bus): failed"));
    ProgramRun beyond = run_schoolrun("autoplay --levels 10 --content '" + dir().string() + "'");
    EXPECT_EQ(beyond.code, 2);
    EXPECT_THAT(beyond.output, HasSubstr("expected a level 1..9"));
}

TEST_F(NinthLevel, TheStoreCommandKnowsItsBestResults) {
    TempStore store;
    const std::string set = "store set BestTimeLeft9 42 --store '" + store.path.string() + "'";
    ProgramRun shipped = run_schoolrun(set);
    EXPECT_EQ(shipped.code, 2) << shipped.output;
    EXPECT_THAT(shipped.output, HasSubstr("N 1 to 8"));
    ProgramRun nine = run_schoolrun(set + " --content '" + dir().string() + "'");
    EXPECT_EQ(nine.code, 0) << nine.output;
    EXPECT_THAT(
        run_schoolrun("store show --store '" + store.path.string() + "' --content '" + dir().string() + "'").output,
        HasSubstr("settings and best results:\n  BestTimeLeft9 = 42"));
}

}  // namespace
}  // namespace sr::tests
