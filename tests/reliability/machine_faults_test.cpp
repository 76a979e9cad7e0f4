// Faults of the install around the game: a missing content file, a scene name that does not
// exist. Each gives a message naming what is missing, and nothing runs half-set-up. (No
// display and no audio device are run against the schoolrun binary itself by
// machine_faults.sh; the missing font has its test with the window, tests/window.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/game_fixture.h"

namespace sr::tests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A copy of the game's content folder with one file or folder taken away.
fs::path content_without(const std::string& missing) {
    fs::path dir = fs::path(::testing::TempDir()) / ("content_without_" + fs::path(missing).filename().string());
    fs::remove_all(dir);
    fs::copy(source_dir() / "content", dir, fs::copy_options::recursive);
    fs::remove_all(dir / missing);
    return dir;
}

TEST(MachineFaults, AMissingContentFileIsNamedWithItsPath) {
    const std::vector<std::string> missing = {"assets.json", "tags.json", "scenes/Main_Menu.json", "scenes"};
    for (const std::string& m : missing) {
        SCOPED_TRACE(m);
        fs::path dir = content_without(m);
        Game game(dir);
        std::string faults = describe_faults(game.faults);
        if (m == "scenes/Main_Menu.json") {
            // aliases.json's "MainMenu" is a fault at load; the check of the missing scene
            // (schoolrun check) names the file it looked for.
            EXPECT_THAT(faults, HasSubstr("aliases.json: MainMenu: no scene file for \"Main_Menu\""));
            std::vector<SceneFault> found;
            EXPECT_FALSE(game.library->check("Main_Menu", found));
            faults = describe_faults(found);
            EXPECT_FALSE(game.engine->has_scene("Main_Menu"));
        }
        EXPECT_THAT(faults, HasSubstr(fs::path(m).filename().string()));
        EXPECT_THAT(faults, HasSubstr(dir.filename().string()));  // the folder it was looked for in
        fs::remove_all(dir);
    }
}

TEST(MachineFaults, AnUnknownSceneNameIsAnErrorAndTheOpenSceneStays) {
    Game game;
    Engine& e = *game.engine;
    e.open_scene("Main_Menu");
    e.run_frames(2);
    const std::size_t objects = e.roots().size();
    // As the host opens one at launch: an error the caller sees.
    try {
        e.open_scene("Zorv Town");
        FAIL() << "an unknown scene opened";
    } catch (const std::exception& err) {
        EXPECT_THAT(err.what(), HasSubstr("no scene named 'Zorv Town'"));
    }
    // As the logic asks for one, plain or in the background: an error event, and play goes on.
    e.request_load("Zorv Town");
    e.request_async_load("zorv city");
    e.run_frames(3);
    std::vector<std::string> errors = game.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("load_scene (plain): no scene named 'Zorv Town'; the open scene stays"));
    EXPECT_THAT(errors[1], HasSubstr("load_scene (async): no scene named 'zorv city'"));
    EXPECT_EQ(e.active_scene_name(), "Main_Menu");
    EXPECT_EQ(e.roots().size(), objects);
}

}  // namespace
}  // namespace sr::tests
