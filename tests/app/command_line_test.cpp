// The schoolrun executable's own commands, run as a player would run them.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The executable sits in app/ of the same build folder as this test program (tests/).
fs::path schoolrun() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "schoolrun"; }

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("schoolrun_cli_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = (dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs schoolrun with the arguments (already quoted for the shell) and the given input.
    Result run(const std::string& args, const std::string& input = "") {
        std::ofstream(dir / "in.txt") << input;
        std::string command = "'" + schoolrun().string() + "' " + args + " <'" + (dir / "in.txt").string() + "' >'" +
                              (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir / "out.txt");
        r.err = slurp(dir / "err.txt");
        return r;
    }
    fs::path dir;
    std::string store;
};

TEST_F(CommandLineTest, StoreSetShowAndReset) {
    EXPECT_EQ(run("store set LevelNo 4 --store '" + store + "'").code, 0);
    EXPECT_EQ(run("store set UnlockCars -1 --store '" + store + "'").code, 0);
    Result shown = run("store show --store '" + store + "'");
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(shown.out, "store: " + store + "\nLevelNo = 4\nUnlockCars = -1\n");

    Result declined = run("store reset --store '" + store + "'", "n\n");
    EXPECT_EQ(declined.code, 0);
    EXPECT_THAT(run("store --store '" + store + "'").out, HasSubstr("LevelNo = 4"));

    EXPECT_EQ(run("store reset --store '" + store + "'", "y\n").code, 0);
    EXPECT_THAT(run("store --store '" + store + "'").out, HasSubstr("(empty)"));
    run("store set LevelNo 2 --store '" + store + "'");
    EXPECT_EQ(run("store reset --yes --store '" + store + "'").code, 0);
    EXPECT_THAT(run("store --store '" + store + "'").out, HasSubstr("(empty)"));
}

TEST_F(CommandLineTest, StoreRefusesTyposAndBadNumbersWithoutWriting) {
    struct Case {
        std::string args;
        const char* reason;
    } cases[] = {
        {"store set Levelno 3", "\"Levelno\" is not one of the game's keys"},
        {"store set LevelNo three", "\"three\" is not a 32-bit whole number"},
        {"store set LevelNo 3000000000", "is not a 32-bit whole number"},
        {"store set LevelNo", "usage: schoolrun store set KEY VALUE"},
    };
    for (const auto& c : cases) {
        Result r = run(c.args + " --store '" + store + "'");
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_THAT(r.err, HasSubstr(c.reason)) << c.args;
    }
    EXPECT_FALSE(fs::exists(store));
    EXPECT_EQ(run("store set Levelno 3 --any-key --store '" + store + "'").code, 0);
    EXPECT_THAT(run("store --store '" + store + "'").out, HasSubstr("Levelno = 3"));
}

TEST_F(CommandLineTest, StoreShowLeavesAMissingFileUncreated) {
    Result r = run("store show --store '" + store + "'");
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr("no progress saved yet"));
    EXPECT_FALSE(fs::exists(store));
}

TEST_F(CommandLineTest, CheckListsEveryFaultAndExitsOne) {
    Result r = run("check --content '" + std::string(SCHOOLRUN_SOURCE_DIR) + "/tests/fixtures/scene_file'");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.out, HasSubstr("scene_file/scenes/Broken.json: line 4, column 18: malformed JSON"));
    EXPECT_THAT(r.out, HasSubstr("faults in 2 scenes"));
}

TEST_F(CommandLineTest, ScriptExitCodes) {
    std::ofstream(dir / "bad.script") << "open Main_Menu\nfly away\n";
    Result bad = run("script '" + (dir / "bad.script").string() + "'");
    EXPECT_EQ(bad.code, 2);
    EXPECT_THAT(bad.err, HasSubstr("bad.script:2: unknown command \"fly\""));
    EXPECT_EQ(bad.out, "");

    Result missing = run("script '" + (dir / "none.script").string() + "'");
    EXPECT_EQ(missing.code, 2);

    // From standard input, with the trace in a file and filtered.
    Result ok = run("script - --events store --trace '" + (dir / "trace.jsonl").string() + "'",
                    "store LevelNo 3\nexpect store LevelNo = 3\n");
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(slurp(dir / "trace.jsonl"),
              "{\"frame\":0,\"time\":0,\"real\":0,\"event\":\"store\",\"key\":\"LevelNo\",\"value\":3}\n");

    Result failed = run("script -", "expect store LevelNo = 3\n");
    EXPECT_EQ(failed.code, 1);
    EXPECT_THAT(failed.err, HasSubstr("<stdin>:1: expect store LevelNo = 3: saw LevelNo = 0"));
}

}  // namespace
}  // namespace sr::test
