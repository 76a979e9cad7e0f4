// `schoolrun play` and the scripts' `screenshot`, run as a player or CI would run them.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace sr::tests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The executable sits in app/ of the same build folder as this test program (tests/).
fs::path schoolrun() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "schoolrun"; }

// Reads the bytes untranslated. A file that cannot be opened gives an empty string rather than an
// error, so callers see a missing file as empty content.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Searching backwards from position 0 can match only at the start, so this tests for the
// eight-byte PNG signature as a prefix. A missing or empty file is false; the image data after the
// signature is not decoded.
bool is_png(const fs::path& p) { return slurp(p).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// Each test works in a folder named after the process id, so test programs running side by side do
// not share files. SetUp clears it first, in case an earlier process with the same id left
// something there.
class PlayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("schoolrun_play_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs schoolrun (arguments already quoted for the shell) with the given environment prefix.
    int run(const std::string& args, const std::string& env = "") {
        // The prefix stands before the program, so it has to be something the shell accepts there,
        // such as an env call. Both output files are truncated on each run, so err() tells only of
        // the latest one.
        std::string command = env + " '" + schoolrun().string() + "' " + args + " >'" + (dir / "out.txt").string() +
                              "' 2>'" + (dir / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        // A run that did not exit normally gives -1, which matches none of the exact codes
        // expected below (0, 1 and 2).
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string err() const { return slurp(dir / "err.txt"); }
    fs::path dir;
};

TEST_F(PlayCommand, WithoutADisplaySaysHowToRunHeadlessAndFails) {
    // Both display variables are removed and any inherited SDL_VIDEODRIVER is blanked, so the
    // result does not depend on the desktop the tests run from.
    int code = run("play --frames 5 --mute --store :memory:", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=");
    EXPECT_NE(code, 0);
    EXPECT_THAT(err(), HasSubstr("no display"));
    EXPECT_THAT(err(), HasSubstr("xvfb-run schoolrun play"));
    EXPECT_THAT(err(), HasSubstr("--screenshot"));
}

TEST_F(PlayCommand, ScreenshotRunsHeadlessAndWritesAPng) {
    fs::path png = dir / "menu.png";
    ASSERT_EQ(run("play --frames 30 --screenshot '" + png.string() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY"), 0)
        << err();
    EXPECT_TRUE(is_png(png));
}

TEST_F(PlayCommand, BadAdvertSettingsStopTheGameNamingTheFileAndTheField) {
    // A full copy of the real content keeps everything valid except the settings file, which is
    // replaced whole, so the failure can come only from the text put in its place.
    fs::path content = dir / "content";
    fs::copy(fs::path(SCHOOLRUN_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    std::ofstream(content / "settings.json", std::ios::trunc) << R"({"interstitial_gap_s": "two minutes"})";
    fs::path png = dir / "menu.png";
    EXPECT_EQ(run("play --frames 1 --content '" + content.string() + "' --screenshot '" + png.string() + "'"), 1);
    EXPECT_THAT(err(), HasSubstr((content / "settings.json").string()));
    EXPECT_THAT(err(), HasSubstr("\"interstitial_gap_s\""));
    // The run has to stop before it draws: a picture left here would mean the game started despite
    // the bad settings.
    EXPECT_FALSE(fs::exists(png));
    EXPECT_NE(run("play --adverts sometimes --screenshot '" + png.string() + "'"), 0);
    EXPECT_THAT(err(), HasSubstr("--adverts"));
}

TEST_F(PlayCommand, ScriptScreenshotDrawsTheFrameOfThatMoment) {
    fs::path png = dir / "level.png";
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the run reads it. Its relative level.png lands in the folder given by --output-dir.
    std::ofstream(dir / "shot.txt")
        << "store LevelNo 2\nstore CarNo 7\nopen \"Zorv City\"\nframes 20\nscreenshot level.png\n";
    ASSERT_EQ(run("script '" + (dir / "shot.txt").string() + "' --trace /dev/null --output-dir '" + dir.string() + "'"),
              0)
        << err();
    EXPECT_TRUE(is_png(png));
    EXPECT_THAT(err(), ::testing::Not(HasSubstr("not available")));
}

TEST_F(PlayCommand, AutoplayRecordsAPictureEveryNFrames) {
    fs::path pictures = dir / "pictures";
    ASSERT_EQ(run("autoplay --levels 1 --record '" + pictures.string() + "' --record-every 1000"), 0) << err();
    // Level 1 by bus takes a few thousand frames after the menus: a picture for each thousand.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(pictures)) files.push_back(entry.path());
    // Directory order is unspecified. The frame number is padded with zeros to seven digits, so
    // sorting by name is sorting by frame, and the first picture must be that of frame 1000.
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 3u);
    EXPECT_EQ(files.front().filename(), "frame_0001000.png");
    for (const fs::path& f : files) EXPECT_TRUE(is_png(f)) << f;
}

// Pictures and recordings that would land on the store, or that cannot be written in full,
// are errors; every file that was there stays as it was.
TEST_F(PlayCommand, PicturesNeverOverwriteTheStoreAndFullDisksAreErrors) {
    fs::path store = dir / "progress.db";
    ASSERT_EQ(run("store set LevelNo 4 --store '" + store.string() + "'"), 0) << err();
    // The store's bytes after the setup run, compared again after every case below.
    const std::string before = slurp(store);
    // Joined to --output-dir, these names become the forbidden targets: progress.db in the test
    // folder is the store itself, and full in /dev is /dev/full, the Linux device that refuses
    // every write as if the disk had no space.
    std::ofstream(dir / "shot.script") << "open Main_Menu\nframes 2\nscreenshot progress.db\n";
    std::ofstream(dir / "full.script") << "open Main_Menu\nframes 2\nscreenshot full\n";
    struct Case {
        std::string args;
        int code;
        std::string reason;
    };
    const std::string headless = "env -u DISPLAY -u WAYLAND_DISPLAY";
    // Code 2 goes with an option that is refused as given, such as the store named by --screenshot
    // or an output folder that does not exist. Code 1 goes with a failure met while running, such
    // as a script's own screenshot line naming the store or a write that fails.
    const std::vector<Case> cases = {
        {.args = "play --frames 2 --store '" + store.string() + "' --screenshot '" + store.string() + "'",
         .code = 2,
         .reason = "--screenshot " + store.string() + ": will not write over the progress store in use"},
        {.args = "script '" + (dir / "shot.script").string() + "' --trace /dev/null --store '" + store.string() +
                 "' --output-dir '" + dir.string() + "'",
         .code = 1,
         .reason = "will not write over the progress store in use"},
        {.args = "play --frames 2 --screenshot /dev/full",
         .code = 1,
         .reason = "the screenshot /dev/full: cannot be written"},
        {.args = "script '" + (dir / "full.script").string() + "' --trace /dev/null --output-dir /dev",
         .code = 1,
         .reason = "the screenshot /dev/full: cannot be written"},
        {.args = "script '" + (dir / "full.script").string() + "' --output-dir '" + (dir / "nowhere").string() + "'",
         .code = 2,
         .reason = "--output-dir"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args, headless), c.code) << c.args << "\n" << err();
        EXPECT_THAT(err(), HasSubstr(c.reason)) << c.args;
        // Checked for each case, also those that never name this store.
        EXPECT_EQ(slurp(store), before) << c.args;
    }
    // A picture replaces an old file only once it is whole, and leaves no temporary file behind.
    std::ofstream(dir / "menu.png") << "an older picture";
    ASSERT_EQ(run("play --frames 2 --screenshot '" + (dir / "menu.png").string() + "'", headless), 0) << err();
    EXPECT_TRUE(is_png(dir / "menu.png"));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace sr::tests
#endif
