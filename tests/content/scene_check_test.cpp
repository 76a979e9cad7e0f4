// Every scene of the game passes the scene check, and the three second names lead to real
// scenes.
#include <gtest/gtest.h>

#include "tests/content/content_fixture.h"

namespace sr::tests {
namespace {

// Runs the library's scene check once per name, so a bad scene fails as a test of its own, and
// pins the list of scenes the library holds.
class SceneCheck : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneCheck, HasNoFaults) {
    Content c;
    // Faults from setting up the content are ruled out first; the check below fills a list of its
    // own.
    ASSERT_TRUE(c.faults.empty()) << describe_faults(c.faults);
    std::vector<SceneFault> faults;
    EXPECT_TRUE(c.library->check(GetParam(), faults)) << describe_faults(faults);
}

INSTANTIATE_TEST_SUITE_P(AllScenes, SceneCheck,
                         ::testing::Values("Main_Menu", "Loading", "LevelSelection_sir", "CarSelect", "SkySelect",
                                           "WeatherSelect", "Zorv City", "LevelSelection", "GamePlay", "MainMenu"),
                         [](const auto& p) {
                             // gtest takes only letters, digits and underscores in these names, so
                             // "Zorv City" becomes Zorv_City.
                             std::string n = p.param;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(SceneSet, HoldsExactlyTheGamesScenes) {
    Content c;
    // The order counts in this comparison, and the second names are not in the list.
    EXPECT_EQ(c.library->scene_names(),
              (std::vector<std::string>{"CarSelect", "LevelSelection_sir", "Loading", "Main_Menu", "SkySelect",
                                        "WeatherSelect", "Zorv City"}));
}

}  // namespace
}  // namespace sr::tests
