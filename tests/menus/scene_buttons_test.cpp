// The selection screens' own buttons, through the game's scene files: every item's button
// chooses its own number, the back button leaves for the screen before, OK closes the no-video
// dialogue and the unlock button's watched video opens one more item. (The loading screen has
// no buttons.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/progress_store.h"
#include "tests/content/content_fixture.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

using trace_query::in_order;
using trace_query::mark;
using trace_query::steps;

// Opens the four selection screens from the game's own content, taps their buttons and reads the
// result from the trace. One row describes a screen, and each test runs once for each row. The
// rows form a chain: next leads from LevelSelection_sir through CarSelect, SkySelect and
// WeatherSelect to "Zorv City", and back leads the other way, to Main_Menu at the start. Tests
// call open() first and mark the trace just before the tap, so steps of opening the screen are not
// compared.
struct ScreenCase {
    const char* scene;
    std::vector<const char*> items;  // the item buttons under Canvas/Items, number 1 first
    const char* choice_key;
    const char* unlock_key;
    int all_open;
    const char* next;
    const char* back;
};

// Lets googletest name the screen in failure messages instead of printing the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.scene; }

class ScreenButtons : public ::testing::TestWithParam<ScreenCase> {
protected:
    // Returns void because ASSERT_TRUE can be used only in such a function. The unlock count is
    // stored before the scene opens, so the screen finds it there when it starts.
    void open(int unlocked) {
        ASSERT_TRUE(content.faults.empty());
        content.engine.trace().set_recording(true);
        content.engine.store().set(GetParam().unlock_key, unlocked);
        content.engine.open_scene(GetParam().scene);
        content.engine.run_frame();
    }
    void click(const std::string& path) { content.tap(path); }
    Content content;
};

TEST_P(ScreenButtons, EachItemChoosesItsOwnNumber) {
    const ScreenCase& c = GetParam();
    // The index counts from 0 but the stored choice from 1, so the order of the items in the row
    // matters: on CarSelect index 6 is SchoolBus, which must give "store CarNo 7" and then "load
    // SkySelect plain".
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const std::string no = std::to_string(i + 1);
        SCOPED_TRACE(no);
        // Opened again for each item, because the tap before it left for the next screen. All
        // items are unlocked so that the last one can be chosen too.
        open(c.all_open);
        const std::size_t from = mark(content.engine.trace());
        click(std::string("Canvas/Items/") + c.items[i]);
        EXPECT_TRUE(
            in_order(steps(content.engine.trace(), from, {"store", "load"}),
                     {"store " + std::string(c.choice_key) + " " + no, "load " + std::string(c.next) + " plain"}));
        // Lets the load that the tap asked for take place before the screen is opened again for
        // the next item.
        content.engine.run_frame();
    }
}

TEST_P(ScreenButtons, BackLeavesForTheScreenBefore) {
    const ScreenCase& c = GetParam();
    open(1);
    const std::size_t from = mark(content.engine.trace());
    click("Canvas/BackButton");
    // Two seconds, which leaves room for the wait between the button's clip and the load.
    content.engine.run_frames(120);
    EXPECT_TRUE(in_order(steps(content.engine.trace(), from, {"clip", "load"}),
                         {"clip Canvas/BackButton BackAnim", "load " + std::string(c.back) + " plain"}));
}

TEST_P(ScreenButtons, OkClosesTheNoVideoDialogue) {
    open(1);
    // Shown by hand, so the test needs no failed video. The mark comes afterwards and leaves this
    // change out of the steps compared.
    content.engine.find("Canvas/NoVideo")->set_active(true);
    const std::size_t from = mark(content.engine.trace());
    click("Canvas/NoVideo/Ok");
    EXPECT_TRUE(in_order(steps(content.engine.trace(), from, {"active"}), {"active Canvas/NoVideo false"}));
}

TEST_P(ScreenButtons, TheUnlockButtonsWatchedVideoOpensOneMore) {
    const ScreenCase& c = GetParam();
    // Starting from 1 leaves something to unlock on each screen: even the two with only two items
    // can go from 1 to 2.
    open(1);
    const std::size_t from = mark(content.engine.trace());
    click("Canvas/UnlockButton");
    // 360 frames are six seconds, one more than the video takes, which leaves time for the reward
    // and the reload.
    content.engine.run_frames(6 * 60);  // the video plays for five seconds
    // The new count must be stored before the same screen is loaded again, so that the reloaded
    // screen can show one more item open.
    EXPECT_TRUE(in_order(steps(content.engine.trace(), from, {"store", "load"}),
                         {"store " + std::string(c.unlock_key) + " 2", "load " + std::string(c.scene) + " plain"}));
}

// In each row all_open equals the number of items listed, so a new item means changing both. The
// scene name serves as the test name unchanged, which works because these four hold only letters
// and underscores; one with a space, such as "Zorv City", would be refused.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenButtons,
                         ::testing::Values(ScreenCase{.scene = "LevelSelection_sir",
                                                      .items = {"Level1", "Level2", "Level3", "Level4", "Level5",
                                                                "Level6", "Level7", "Level8"},
                                                      .choice_key = "LevelNo",
                                                      .unlock_key = "UnlockLevels",
                                                      .all_open = 8,
                                                      .next = "CarSelect",
                                                      .back = "Main_Menu"},
                                           ScreenCase{.scene = "CarSelect",
                                                      .items = {"Taxi1", "Taxi2", "Taxi3", "Car1", "Car2", "Car3",
                                                                "SchoolBus"},
                                                      .choice_key = "CarNo",
                                                      .unlock_key = "UnlockCars",
                                                      .all_open = 7,
                                                      .next = "SkySelect",
                                                      .back = "LevelSelection_sir"},
                                           ScreenCase{.scene = "SkySelect",
                                                      .items = {"Day", "Evening"},
                                                      .choice_key = "SkyNo",
                                                      .unlock_key = "UnlockSky",
                                                      .all_open = 2,
                                                      .next = "WeatherSelect",
                                                      .back = "CarSelect"},
                                           ScreenCase{.scene = "WeatherSelect",
                                                      .items = {"Dry", "Rain"},
                                                      .choice_key = "WeatherNo",
                                                      .unlock_key = "UnlockWeather",
                                                      .all_open = 2,
                                                      .next = "Zorv City",
                                                      .back = "SkySelect"}),
                         [](const auto& param_info) { return std::string(param_info.param.scene); });

}  // namespace
}  // namespace sr::tests
