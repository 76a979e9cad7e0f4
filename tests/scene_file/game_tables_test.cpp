// content/game_tables.json: the shipped table reads whole, each fault is named by the file and
// the entry's field, and a table with any fault installs nothing.
#include "platform/game_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene_file/game_tables_file.h"
#include "engine/scene_file/json_file.h"

namespace sr::tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

const fs::path shipped = fs::path(SCHOOLRUN_SOURCE_DIR) / "content" / "game_tables.json";

// Parses the file anew on each call, so a test can spoil its copy without touching another's. A
// missing or malformed file makes parse throw, which fails the calling test.
json shipped_table() { return json::parse(std::ifstream(shipped)); }

TEST(GameTables, TheShippedTableHasEightLevelsAndSevenVehiclesWithTheBusLast) {
    std::vector<SceneFault> faults;
    auto tables = read_game_tables(shipped_table(), "game_tables.json", faults);
    // An assertion rather than an expectation, because the lines below dereference `tables`.
    ASSERT_TRUE(tables) << describe_faults(faults);
    EXPECT_EQ(tables->level_count(), 8);
    EXPECT_EQ(tables->vehicle_count(), 7);
    EXPECT_EQ(tables->bus_number(), 7);
    EXPECT_EQ(tables->level(4)->objective, "从公共汽车站接孩子，给油箱加油，然后把他们送到学校");
    EXPECT_EQ(tables->vehicle(4)->name, "Car1");
    // Numbers start at 1: level 9 is just past the eight and vehicle 0 just before the first, and
    // both give a null pointer rather than an entry.
    EXPECT_EQ(tables->level(9), nullptr);
    EXPECT_EQ(tables->vehicle(0), nullptr);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(tables->level(n)->rate_us, n == 2 || n == 4 || n == 7) << "level " << n;
}

// `spoil` is a plain function pointer, so the lambdas in the table can't capture. `what` also
// becomes the test's name.
struct BadTable {
    const char* what;
    void (*spoil)(json&);
    const char* fault;  // as the message reads, after the file's name
};

// Each row spoils one thing, so that one fault results. Indexes in a fault count from 0 and level
// numbers from 1, which is why `levels[2]` must have number 3. The row with two buses reports 2
// because the shipped table already has a bus and the first vehicle becomes another.
const BadTable bad_tables[] = {
    {"no levels", [](json& t) { t.erase("levels"); }, "game_tables.json: levels: expected a list of 1 to 99 entries"},
    {"an unknown key", [](json& t) { t["level"] = 1; }, "game_tables.json: level: unknown key"},
    {"a level out of order", [](json& t) { t["levels"][2]["number"] = 4; },
     "game_tables.json: levels[2].number: expected 3: levels are numbered 1, 2, ... in order"},
    {"a level without objective", [](json& t) { t["levels"][0].erase("objective"); },
     "game_tables.json: levels[0].objective: missing"},
    {"an empty English objective", [](json& t) { t["levels"][5]["objective_en"] = ""; },
     "game_tables.json: levels[5].objective_en: expected a non-empty string, not \"\""},
    {"falling stars",
     [](json& t) {
         t["levels"][1]["stars"] = {65, 40};
     },
     "game_tables.json: levels[1].stars: expected [two-star seconds, three-star seconds], rising, 0 to 3600, not "
     "[65,40]"},
    {"rate_us as a number", [](json& t) { t["levels"][3]["rate_us"] = 1; },
     "game_tables.json: levels[3].rate_us: expected true or false, not 1"},
    {"an unknown level key", [](json& t) { t["levels"][7]["stras"] = 1; },
     "game_tables.json: levels[7].stras: unknown key"},
    {"a vehicle that is not an object", [](json& t) { t["vehicles"][0] = "taxi"; },
     "game_tables.json: vehicles[0]: expected an object, not a string"},
    {"two vehicles of one name", [](json& t) { t["vehicles"][1]["name"] = "Taxi1"; },
     "game_tables.json: vehicles[1].name: \"Taxi1\" names an earlier vehicle too"},
    {"a side of neither kind", [](json& t) { t["vehicles"][0]["side"] = "van"; },
     "game_tables.json: vehicles[0].side: expected \"bus\" or \"car\", not \"van\""},
    {"two buses", [](json& t) { t["vehicles"][0]["side"] = "bus"; },
     "game_tables.json: vehicles: expected exactly one vehicle on the \"bus\" side, not 2"},
};

class BadGameTable : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadGameTable, IsRefusedNamingTheFileAndField) {
    json table = shipped_table();
    GetParam().spoil(table);
    std::vector<SceneFault> faults;
    EXPECT_FALSE(read_game_tables(table, "game_tables.json", faults));
    ASSERT_EQ(faults.size(), 1u) << describe_faults(faults);
    // The comparison is of the whole line, file name included, so a change of wording in the
    // reader has to be made in the table too.
    EXPECT_EQ(faults[0].to_string(), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadGameTable, ::testing::ValuesIn(bad_tables), [](const auto& p) {
    std::string name;
    // GoogleTest takes only letters, digits and underscores in these names, so `no levels` becomes
    // `no_levels`. The cast is needed because isalnum is undefined for a negative char.
    for (char c : std::string(p.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A folder with a bad table reports it through the loader and leaves the tables in use alone.
TEST(GameTables, ABadFileIsAFaultAndInstallsNothing) {
    // The process id keeps test processes that run at once out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("sr_bad_tables_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "game_tables.json") << "{\"levels\": [], \"vehicles\": []}";
    std::vector<SceneFault> faults;
    load_game_tables(dir, "content/game_tables.json", faults);
    // Removed before the assertions, so that a failing one doesn't leave the folder behind.
    fs::remove_all(dir);
    ASSERT_EQ(faults.size(), 2u) << describe_faults(faults);
    EXPECT_EQ(faults[0].to_string(), "content/game_tables.json: levels: expected a list of 1 to 99 entries");
    EXPECT_EQ(game_tables().level_count(), 8) << "the shipped table is still the one in use";
}

}  // namespace
}  // namespace sr::tests
