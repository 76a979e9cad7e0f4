// The checked-in scene files and road graph are exactly what the generator writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the Python generator into a temporary folder and compares the result with the checked-in
// content, byte for byte. The scenes are checked in both directions: a generated scene must exist
// in the content folder with equal bytes, and a scene in that folder must have been generated.
std::string read(const fs::path& p) {
    // Binary mode keeps line endings as they are. A file that cannot be opened reads as empty, so
    // the scene loop asserts existence before comparing.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Generator, CheckedInFilesAreItsOutput) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    fs::path content = fs::path(SCHOOLRUN_SOURCE_DIR) / "content";
    fs::path out = fs::temp_directory_path() / ("sr_generator_" + std::to_string(::getpid()));
    // Process ids are reused, and scenes left by an earlier interrupted run would otherwise be
    // compared as fresh output.
    fs::remove_all(out);
    std::string cmd = "python3 \"" + (content / "generator" / "generate.py").string() + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    int compared = 0;
    for (const auto& entry : fs::directory_iterator(out / "scenes")) {
        fs::path checked_in = content / "scenes" / entry.path().filename();
        ASSERT_TRUE(fs::exists(checked_in)) << checked_in << " is written by the generator but not checked in";
        EXPECT_EQ(read(entry.path()), read(checked_in))
            << checked_in << " differs from the generator's output: re-run content/generator/generate.py";
        ++compared;
    }
    // Without a fixed count, the loop would also pass if the generator wrote too few scenes.
    // Adding or removing a scene means changing this number.
    EXPECT_EQ(compared, 7);
    EXPECT_EQ(read(out / "roads.json"), read(content / "roads.json"))
        << "content/roads.json differs from the generator's output";
    // Every scene file in the folder comes from the generator.
    for (const auto& entry : fs::directory_iterator(content / "scenes")) {
        if (entry.path().filename() == "aliases.json") continue;
        EXPECT_TRUE(fs::exists(out / "scenes" / entry.path().filename()))
            << entry.path() << " is checked in but the generator does not write it";
    }
    fs::remove_all(out);
}

}  // namespace
