// The schoolrun executable's own commands, run as a player would run them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace sr::tests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The executable sits in app/ of the same build folder as this test program (tests/).
fs::path schoolrun() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "schoolrun"; }

// What one run left behind. The code stays -1 if the shell that std::system starts did not exit
// normally. A shell reports a program killed by a signal as more than 128, so neither kind of
// crash can pass for an expected 0, 1 or 2.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Reads the file in binary, so that comparisons are byte for byte. A file that can't be opened
// gives an empty string, the same as an empty file, so tests that care about existence check it
// separately.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the built executable through the shell, with input, output and errors kept as files in a
// temporary folder made for each test. store is a path in that folder where no file exists until a
// command creates one.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. Removing the folder
        // first clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("schoolrun_cli_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = (dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs schoolrun with the arguments (already quoted for the shell) and the given input;
    // standard output goes to out_file when one is given.
    Result run(const std::string& args, const std::string& input = "", const std::string& out_file = "") {
        // Input always comes from a file, empty by default, so a command that asks a question
        // meets the end of input instead of waiting at a terminal. The temporary stream closes at
        // the end of this statement, so the text is on disk before the command starts.
        std::ofstream(dir / "in.txt") << input;
        std::string out = out_file.empty() ? (dir / "out.txt").string() : out_file;
        std::string command = "'" + schoolrun().string() + "' " + args + " <'" + (dir / "in.txt").string() + "' >'" +
                              out + "' 2>'" + (dir / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Output sent elsewhere isn't read back. One target used below is /dev/full, which yields
        // zero bytes without end when read.
        r.out = out_file.empty() ? slurp(dir / "out.txt") : "";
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
    EXPECT_EQ(shown.out, "store: " + store + "\nprogress:\n  LevelNo = 4\n  UnlockCars = -1\n");

    // Answering n is no failure: the exit code is 0 and the values set above remain.
    Result declined = run("store reset --store '" + store + "'", "n\n");
    EXPECT_EQ(declined.code, 0);
    EXPECT_THAT(run("store --store '" + store + "'").out, HasSubstr("LevelNo = 4"));

    EXPECT_EQ(run("store reset --store '" + store + "'", "y\n").code, 0);
    EXPECT_THAT(run("store --store '" + store + "'").out, HasSubstr("(empty)"));
    run("store set LevelNo 2 --store '" + store + "'");
    // Input is empty here, so no y can be read; the store is emptied because --yes replaces the
    // question.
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
    // The four cases are a wrongly spelled key, a word for a number, a number above the 32-bit
    // limit of 2147483647, and a missing value. Each has to exit with 2 and give its own reason.
    for (const auto& c : cases) {
        Result r = run(c.args + " --store '" + store + "'");
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_THAT(r.err, HasSubstr(c.reason)) << c.args;
    }
    // A refused command must not even create the store file, so the checks come before the store
    // is opened for writing.
    EXPECT_FALSE(fs::exists(store));
    // The spelling refused above is accepted once --any-key lifts the check on key names.
    EXPECT_EQ(run("store set Levelno 3 --any-key --store '" + store + "'").code, 0);
    EXPECT_THAT(run("store --store '" + store + "'").out, HasSubstr("Levelno = 3"));
}

TEST_F(CommandLineTest, StoreKeepsSettingsAndBestResultsInTheirOwnSection) {
    for (const char* args : {"store set SettingNorthUp 1", "store set BestTimeLeft3 40", "store set CarNo 7",
                             "store set HintsSeen 1", "store set Odd 5 --any-key"})
        ASSERT_EQ(run(std::string(args) + " --store '" + store + "'").code, 0) << args;
    // The whole text is compared, so order counts. SettingNorthUp was set first but is listed last
    // in its section, after BestTimeLeft3 and HintsSeen: keys are sorted by name, not by time of
    // writing.
    EXPECT_EQ(run("store show --store '" + store + "'").out,
              "store: " + store +
                  "\nprogress:\n  CarNo = 7\nsettings and best results:\n  BestTimeLeft3 = 40\n  HintsSeen = 1\n"
                  "  SettingNorthUp = 1\nother keys:\n  Odd = 5\n");
    // The first two are one character away from keys accepted above: 9 in place of 3, and a small
    // u in NorthUp. The message must offer the setting names too, not just the progress keys.
    for (const char* typo : {"BestTimeLeft9", "SettingNorthup", "BestFuelLeft"}) {
        Result r = run(std::string("store set ") + typo + " 1 --store '" + store + "'");
        EXPECT_EQ(r.code, 2) << typo;
        EXPECT_THAT(r.err, HasSubstr("nor a setting (SettingMusicOff")) << typo;
    }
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
    // The file that can't be parsed doesn't end the check: the summary still counts faults over
    // two scenes.
    EXPECT_THAT(r.out, HasSubstr("faults in 2 scenes"));
}

TEST_F(CommandLineTest, ScriptExitCodes) {
    std::ofstream(dir / "bad.script") << "open Main_Menu\nfly away\n";
    Result bad = run("script '" + (dir / "bad.script").string() + "'");
    EXPECT_EQ(bad.code, 2);
    EXPECT_THAT(bad.err, HasSubstr("bad.script:2: unknown command \"fly\""));
    // The first line of the script is valid, but the fault in the second stops the command before
    // anything is printed for it.
    EXPECT_EQ(bad.out, "");

    Result missing = run("script '" + (dir / "none.script").string() + "'");
    EXPECT_EQ(missing.code, 2);

    // From standard input, with the trace in a file and filtered.
    Result ok = run("script - --events store --trace '" + (dir / "trace.jsonl").string() + "'",
                    "store LevelNo 3\nexpect store LevelNo = 3\n");
    EXPECT_EQ(ok.code, 0) << ok.err;
    // The trace goes to the file, which leaves standard output empty. --events store then keeps
    // the one line that the store command produces.
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(slurp(dir / "trace.jsonl"),
              "{\"frame\":0,\"time\":0,\"real\":0,\"event\":\"store\",\"key\":\"LevelNo\",\"value\":3}\n");

    // The 3 stored by the run before isn't seen: without --store, this script starts with LevelNo
    // at 0. An expectation that fails exits with 1, while a script that can't be read or parsed
    // exits with 2.
    Result failed = run("script -", "expect store LevelNo = 3\n");
    EXPECT_EQ(failed.code, 1);
    EXPECT_THAT(failed.err, HasSubstr("<stdin>:1: expect store LevelNo = 3: saw LevelNo = 0"));
}

// script --help says how every command and condition is written.
TEST_F(CommandLineTest, ScriptHelpListsTheCommandsAndConditions) {
    Result help = run("script --help");
    EXPECT_EQ(help.code, 0);
    for (const char* usage : {"store KEY VALUE", "place PATH X Z [YAW]", "until CONDITION [max S]", "screenshot FILE",
                              "fill PATH OP X", "param PATH NAME = true|false", "enabled PATH CLASS"})
        EXPECT_THAT(help.out, HasSubstr(usage));
}

// Outputs that name the store in use, the player's own store, the script or the content are
// refused before anything is written, and every one of those files stays byte for byte.
TEST_F(CommandLineTest, OutputsNeverNameWhatTheRunReadsOrKeeps) {
    // The program inherits XDG_DATA_HOME from this process, so the player's own store also lies
    // inside the temporary folder and the real one isn't touched.
    fs::path data = dir / "data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    fs::path player = data / "schoolrun" / "progress.db";
    ASSERT_EQ(run("store set LevelNo 6").code, 0);  // the player's own store
    ASSERT_EQ(run("store set LevelNo 4 --store '" + store + "'").code, 0);
    fs::path script = dir / "s.script";
    std::ofstream(script) << "store LevelNo 5\nopen Main_Menu\nframes 2\n";
    fs::path content = dir / "content";
    // Works on a copy, because some cases aim their output into the content folder.
    fs::copy(std::string(SCHOOLRUN_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
    const std::vector<fs::path> kept = {store, player, script, content / "assets.json",
                                        content / "scenes" / "Loading.json"};
    std::vector<std::string> before;
    for (const auto& f : kept) before.push_back(slurp(f));

    const std::string s = "'" + script.string() + "' --content '" + content.string() + "'";
    const std::string p = "--store '" + store + "'";
    struct Case {
        std::string args;
        std::string reason;
    };
    // The -wal name is the one SQLite gives the write-ahead log beside a database, so it counts as
    // part of the store. new.json doesn't exist yet, which shows that the whole content folder is
    // refused and not just its present files. The last path reaches the player's store through an
    // extra "." step, which a plain comparison of path strings would miss.
    const std::vector<Case> cases = {
        {"script " + s + " " + p + " --trace '" + store + "'", "will not write over the progress store in use"},
        {"script " + s + " " + p + " --trace '" + store + "-wal'", "will not write over the progress store in use"},
        {"script " + s + " --trace '" + player.string() + "'", "will not write over the player's progress store"},
        {"script " + s + " --trace '" + script.string() + "'", "will not write over the file this command reads"},
        {"script " + s + " --trace '" + (content / "assets.json").string() + "'", "the game's content folder"},
        {"script " + s + " --trace '" + (content / "scenes" / "new.json").string() + "'", "the game's content folder"},
        {"autoplay --levels 1 --content '" + content.string() + "' " + p + " --trace '" + store + "'",
         "will not write over the progress store in use"},
        {"autoplay --levels 1 --content '" + content.string() + "' --trace '" +
             (dir / "data" / "schoolrun" / "." / "progress.db").string() + "'",
         "will not write over the player's progress store"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.reason)) << c.args;
        // Compares every kept file after each case, so a failure names the command that did the
        // damage.
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(slurp(kept[i]), before[i]) << kept[i] << " after " << c.args;
    }
    EXPECT_FALSE(fs::exists(content / "scenes" / "new.json"));
    // The script would store 5, so finding 6 and 4 shows that neither store took a value from the
    // refused runs.
    EXPECT_THAT(run("store show").out, HasSubstr("LevelNo = 6"));
    EXPECT_THAT(run("store show " + p).out, HasSubstr("LevelNo = 4"));
    ::unsetenv("XDG_DATA_HOME");
}

// A full device under every output: the command says so and fails; a file it would have
// replaced keeps its old content.
TEST_F(CommandLineTest, WriteFailuresAreErrors) {
    fs::path script = dir / "s.script";
    std::ofstream(script) << "store LevelNo 5\nopen Main_Menu\nframes 2\ndump Canvas\n";
    const std::string s = "script '" + script.string() + "'";
    struct Case {
        std::string args;
        std::string out;  // where standard output goes ("" the usual file)
        std::string reason;
    };
    // On Linux every write to /dev/full fails as if the disk were full, while /dev/null accepts
    // everything. In the third case the trace goes to /dev/null, so the failure must come from
    // other text that the script prints. Each case exits with 1, since the command line itself is
    // right.
    const std::vector<Case> cases = {
        {.args = s + " --trace /dev/full", .out = "", .reason = "the trace /dev/full could not be written in full"},
        {.args = s, .out = "/dev/full", .reason = "script: standard output could not be written in full"},
        {.args = s + " --trace /dev/null",
         .out = "/dev/full",
         .reason = "standard output could not be written in full"},
        {.args = "check", .out = "/dev/full", .reason = "the standard output could not be written in full"},
        {.args = "store show --store '" + store + "'",
         .out = "/dev/full",
         .reason = "the standard output could not be written in full"},
        {.args = "autoplay --levels 1 --trace /dev/full", .out = "", .reason = "could not be written in full"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args, "", c.out);
        EXPECT_EQ(r.code, 1) << c.args << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.reason)) << c.args;
    }
    // A trace that could not be finished leaves the old file as it was, and no stray temporary file.
    fs::path old_trace = dir / "trace.jsonl";
    std::ofstream(old_trace) << "the last good trace\n";
    std::ofstream(dir / "bad.script") << "open Main_Menu\nfly away\n";
    // This script fails with 2 because of its unknown command, and the trace file from the last
    // good run must survive that as well.
    EXPECT_EQ(run("script '" + (dir / "bad.script").string() + "' --trace '" + old_trace.string() + "'").code, 2);
    EXPECT_EQ(slurp(old_trace), "the last good trace\n");
    // Looks for .tmp anywhere in the name, so a temporary file with a further suffix is caught
    // too.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Counts and times beyond the bounds, and every other command-line mistake, are usage errors
// (exit 2) before anything runs.
TEST_F(CommandLineTest, CountsTimesAndMistakesAreUsageErrors) {
    struct Case {
        std::string args;
        std::string script;  // given on standard input when not empty
        std::string reason;
    };
    // Several values sit just past a limit or would shrink to something valid. 4294967301 is 2^32
    // + 5 and would become 5 frames if cut to 32 bits; 4294967297 would become 1. 1000000001 is
    // one above the largest count. 3.5e38 and 1e39 are beyond what a 32-bit float can hold, so
    // they must be refused by range and not turned into infinity.
    const std::vector<Case> cases = {
        {.args = "script -",
         .script = "frames 4294967301\n",
         .reason = "<stdin>:1: frames takes a count from 0 to 1000000000"},
        {.args = "script -", .script = "frames 1000000001\n", .reason = "frames takes a count from 0 to 1000000000"},
        {.args = "script -", .script = "seconds 1e10\n", .reason = "<stdin>:1: seconds is at most 1000000 seconds"},
        {.args = "script -",
         .script = "until scene X max 1e10\n",
         .reason = "the bound after max is at most 1000000 seconds"},
        {.args = "script -", .script = "place Bus 3.5e38 0\n", .reason = "X lies within 100000 metres of the origin"},
        {.args = "script -", .script = "place Bus 0 0 1e39\n", .reason = "YAW is from -36000 to 36000 degrees"},
        {.args = "script -", .script = "screenshot /etc/passwd\n", .reason = "not the absolute path \"/etc/passwd\""},
        {.args = "script -", .script = "screenshot a/../../b.png\n", .reason = "climbs out with .."},
        {.args = "script - --events scene,scenes",
         .script = "frames 1\n",
         .reason = "--events: \"scenes\" is not a trace event"},
        {.args = "play --frames 4294967297", .script = "", .reason = "--frames: Value 4294967297 not in range"},
        {.args = "autoplay --seed 99999999999", .script = "", .reason = "--seed"},
        {.args = "autoplay --record-every 0", .script = "", .reason = "--record-every"},
        {.args = "script", .script = "", .reason = "file is required"},
        {.args = "fly", .script = "", .reason = "A subcommand is required"},
        {.args = "store show --yes-please", .script = "", .reason = "--yes-please"},
        {.args = "store show --store ''", .script = "", .reason = "--store needs a file name"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args, c.script);
        EXPECT_EQ(r.code, 2) << c.args << " " << c.script << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.reason)) << c.args << " " << c.script;
        // Empty standard output is the sign that nothing ran before the mistake was found.
        EXPECT_EQ(r.out, "") << c.args;
    }
    // --record makes its own folder and no other.
    Result r = run("autoplay --levels 1 --record '" + (dir / "missing" / "pictures").string() + "'");
    EXPECT_NE(r.code, 0);
    // The folder asked for is missing/pictures, and its parent doesn't exist either. The run must
    // fail without creating that parent on the way.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Broken content gives a message that says what is wrong, not what it led to.
TEST_F(CommandLineTest, BrokenContentIsNamedPlainly) {
    fs::path content = dir / "content";
    fs::copy(std::string(SCHOOLRUN_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
    struct Case {
        // Called after the content has been copied afresh, so each case has exactly one fault and
        // none is left over from the case before.
        std::function<void()> breakage;
        std::string reason;
    };
    // The lambdas do their damage only when called in the loop. Opening roads.json for writing
    // empties it first, so the given text is the whole file; in the second case the stray closing
    // brace is its 32nd character, hence column 32. In the third the JSON is well formed but lacks
    // a key.
    const std::vector<Case> cases = {
        {[&] { fs::remove(content / "scenes" / "Loading.json"); }, "autoplay: the content has no scene \"Loading\""},
        {[&] { std::ofstream(content / "roads.json") << "{\"lane_offset\": 1.5, \"nodes\": [}"; },
         "roads.json: line 1, column 32: malformed JSON"},
        {[&] { std::ofstream(content / "roads.json") << "{\"nodes\": []}"; },
         "roads.json: key 'lane_offset' not found"},
    };
    for (const Case& c : cases) {
        fs::remove_all(content);
        fs::copy(std::string(SCHOOLRUN_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
        c.breakage();
        Result r = run("autoplay --levels 1 --content '" + content.string() + "'");
        EXPECT_EQ(r.code, 1) << c.reason;
        EXPECT_THAT(r.err, HasSubstr(c.reason));
        // The JSON library starts its own messages with json.exception; that raw text must not
        // reach the player.
        EXPECT_THAT(r.err, ::testing::Not(HasSubstr("json.exception")));
    }
}

// store never aborts: no home folder, an empty file, a crafted file.
TEST_F(CommandLineTest, StoreNeverAborts) {
    // Opening the stream and dropping it at once leaves a file of zero bytes.
    std::ofstream(dir / "empty.db");
    EXPECT_THAT(run("store show --store '" + (dir / "empty.db").string() + "'").out, HasSubstr("an empty file"));
    // Showing an empty file must not turn it into a database: it keeps its zero bytes and gets no
    // lock file beside it.
    EXPECT_EQ(fs::file_size(dir / "empty.db"), 0u);
    EXPECT_FALSE(fs::exists(dir / "empty.db.lock"));

    // Built by hand instead of through run(), because env -u has to stand before the program to
    // take both variables out of its environment.
    std::string command =
        "env -u HOME -u XDG_DATA_HOME '" + schoolrun().string() + "' store show 2>'" + (dir / "err.txt").string() + "'";
    int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so the test stops here otherwise.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(slurp(dir / "err.txt"), HasSubstr("neither XDG_DATA_HOME nor HOME is set; give --store PATH"));
}

}  // namespace
}  // namespace sr::tests
