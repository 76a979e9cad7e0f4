// schoolrun autoplay plays every level from a fresh store, in bus and in car mode, through
// the menus and with the player's inputs only; and the game's scenario scripts hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/store/progress_store.h"
#include "platform/game_tables.h"
#include "tests/autoplay/run_schoolrun.h"

namespace sr::tests {
namespace {

// The tests start the built program as a separate process through run_schoolrun and judge it by
// its exit code and its combined standard output and error. Where progress matters, a TempStore
// supplies the path, the program writes to it, and the test opens the same file once the process
// has ended. The per-level cases are built from the game tables, so their number follows the level
// count.
struct Stored {
    int level_no;
    int unlock_levels;
};

// Call this only after run_schoolrun has returned: it waits for the program to exit, so the values
// are final. The local store is gone on return, before the caller's TempStore deletes the file.
Stored read_store(const std::filesystem::path& file) {
    ProgressStore store;
    store.open(file.string());
    return {store.get("LevelNo"), store.get("UnlockLevels")};
}

struct LevelCase {
    int level;
    const char* vehicle;
};

class AutoplayLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AutoplayLevel, CompletesFromAFreshStore) {
    const auto [level, vehicle] = GetParam();
    TempStore store;
    ProgramRun r = run_schoolrun("autoplay --levels " + std::to_string(level) + " --vehicle " + vehicle +
                                 " --store \"" + store.path.string() + "\"");
    ASSERT_EQ(r.code, 0) << r.output;
    // The " (" after the number ends it, so a search for level 1 cannot be satisfied by a line
    // about level 10.
    EXPECT_NE(r.output.find("level " + std::to_string(level) + " ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("completed"), std::string::npos) << r.output;
    Stored s = read_store(store.path);
    EXPECT_EQ(s.level_no, level) << "the level chosen on the level-selection screen";
    // This holds for the last level too: with eight levels, completing level 8 leaves 9, so
    // UnlockLevels can exceed the level count.
    EXPECT_EQ(s.unlock_levels, level + 1) << "completing a level opens the next";
}

// GoogleTest calls this while it registers the tests, before any test body runs, so the level
// count is the one in force at that moment.
std::vector<LevelCase> every_level() {
    std::vector<LevelCase> cases;
    for (const char* v : {"bus", "car"})
        for (int n = 1; n <= sr::game_tables().level_count(); ++n) cases.push_back({n, v});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayLevel, ::testing::ValuesIn(every_level()), [](const auto& p) {
    return std::string(p.param.vehicle) + "_level" + std::to_string(p.param.level);
});

// Level after level through the completion dialog's Next button.
class AutoplayRun : public ::testing::TestWithParam<const char*> {};

// One process and one store serve the whole range, so the stored values reflect the last level:
// for 1-8, LevelNo is 8 and UnlockLevels 9.
TEST_P(AutoplayRun, PlaysAllEightLevelsInTurn) {
    TempStore store;
    const int last = sr::game_tables().level_count();
    ProgramRun r = run_schoolrun("autoplay --levels 1-" + std::to_string(last) + " --vehicle " + GetParam() +
                                 " --store \"" + store.path.string() + "\"");
    ASSERT_EQ(r.code, 0) << r.output;
    for (int n = 1; n <= last; ++n)
        EXPECT_NE(r.output.find("level " + std::to_string(n) + " ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level  vehicle"), std::string::npos) << "the final table";
    Stored s = read_store(store.path);
    EXPECT_EQ(s.level_no, last);
    EXPECT_EQ(s.unlock_levels, last + 1);
}

// The vehicle may also be given as a number. The "6" case is renamed car3, which keeps the three
// test names distinct and readable.
INSTANTIATE_TEST_SUITE_P(BothModes, AutoplayRun, ::testing::Values("bus", "car", "6"),
                         [](const auto& p) { return std::string(p.param[0] == '6' ? "car3" : p.param); });

TEST(AutoplayOptions, BadValuesAreRefusedBeforeAnythingRuns) {
    struct Bad {
        const char* args;
        const char* says;
    };
    // With eight levels, 9 is out of range, 5-2 runs backwards and "one" is not a number. The
    // message must repeat the option with its value, so the player sees which argument was
    // refused.
    for (const Bad& b :
         {Bad{"--levels 9", "--levels 9"}, Bad{"--levels 5-2", "--levels 5-2"}, Bad{"--levels one", "--levels one"},
          Bad{"--vehicle plane", "--vehicle plane"}, Bad{"--vehicle 8", "--vehicle 8"}}) {
        ProgramRun r = run_schoolrun(std::string("autoplay ") + b.args);
        EXPECT_EQ(r.code, 2) << b.args << "\n" << r.output;
        EXPECT_NE(r.output.find(b.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("level  vehicle"), std::string::npos) << "nothing was played";
    }
}

// The store starts empty, so both choices have to be unlocked during the run. The expected count
// of 2 fits one video for the sky and one for the weather.
TEST(AutoplayOptions, SkyAndWeatherAreUnlockedByVideoWhenChosen) {
    TempStore store;
    ProgramRun r =
        run_schoolrun("autoplay --levels 1 --vehicle car --sky 2 --weather 2 --store \"" + store.path.string() + "\"");
    ASSERT_EQ(r.code, 0) << r.output;
    ProgressStore s;
    s.open(store.path.string());
    EXPECT_EQ(s.get("SkyNo"), 2);
    EXPECT_EQ(s.get("WeatherNo"), 2);
    EXPECT_EQ(s.get("UnlockSky"), 2);
    EXPECT_EQ(s.get("UnlockWeather"), 2);
    EXPECT_NE(r.output.find("videos watched to unlock: 2"), std::string::npos) << r.output;
}

// The parameter is a script's file name without its extension; a new script runs only once its
// name is added to the list below.
class Scenario : public ::testing::TestWithParam<const char*> {};

TEST_P(Scenario, Holds) {
    std::string file = std::string(SCHOOLRUN_SOURCE_DIR) + "/tests/autoplay/scripts/" + GetParam() + ".script";
    ProgramRun r = run_schoolrun("script \"" + file + "\" --events error");
    EXPECT_EQ(r.code, 0) << r.output;
    // Only error events are written, and a scenario that holds has none and nothing to say.
    EXPECT_EQ(r.output, "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::Values("countdown_runs_out", "menu_flow"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace sr::tests
