// The gameplay scene's own buttons, through the game's scene file: each tap runs the handlers
// its binding names, and they take their steps (the HUD, the objective box, the pause, completion
// and failure dialogs, the second controller's dialogs and the revive offer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/progress_store.h"
#include "tests/content/content_fixture.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

struct ButtonCase {
    const char* button;
    int car_no;
    std::vector<std::string> steps;  // in this order, others between them allowed
};

std::ostream& operator<<(std::ostream& out, const ButtonCase& c) { return out << c.button; }

class SceneButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(SceneButton, RunsItsHandlerSteps) {
    const ButtonCase& c = GetParam();
    Content content;
    ASSERT_TRUE(content.faults.empty());
    Engine& e = content.engine;
    e.trace().set_recording(true);
    e.store().set("LevelNo", 3);
    e.store().set("CarNo", c.car_no);
    e.open_scene("Zorv City");
    e.run_frame();
    // The dialog the button sits in is up, as its own handlers would have shown it.
    const std::string path = c.button;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        e.find(path.substr(0, slash))->set_active(true);
    e.run_frame();
    const std::size_t from = trace_query::mark(e.trace());
    e.click(e.find(path));
    EXPECT_TRUE(trace_query::in_order(trace_query::steps(e.trace(), from), c.steps));
}

constexpr int bus = 7;
constexpr int car = 4;

INSTANTIATE_TEST_SUITE_P(
    ZorvCity, SceneButton,
    ::testing::Values(
        ButtonCase{"Canvas/HUD/PauseButton",
                   bus,
                   {"one_shot BigBus/BusLevel pause", "active Canvas/PauseDialog true", "host_call InsertScreen []"}},
        ButtonCase{"Canvas/HUD/PauseButton",
                   car,
                   {"one_shot SmallCar/CarLevel pause", "active Canvas/PauseDialog true", "host_call InsertScreen []"}},
        ButtonCase{"Canvas/BusMessage/Back/Ok", bus, {"clip Canvas/BusMessage/Back BackAnim"}},
        ButtonCase{"Canvas/CarMessage/Back/Ok", car, {"clip Canvas/CarMessage/Back BackAnim"}},
        ButtonCase{"Canvas/PauseDialog/Resume",
                   bus,
                   {"one_shot BigBus/BusLevel click", "timescale 1", "active Canvas/PauseDialog false",
                    "host_call InsertScreen []"}},
        ButtonCase{"Canvas/PauseDialog/Restart",
                   car,
                   {"one_shot SmallCar/CarLevel click", "load Zorv City plain", "host_call InsertScreen []"}},
        ButtonCase{
            "Canvas/PauseDialog/MainMenu",
            bus,
            {"one_shot BigBus/BusLevel click", "timescale 1", "load Main_Menu plain", "host_call InsertScreen []"}},
        ButtonCase{
            "Canvas/CompleteDialog/Next",
            bus,
            {"one_shot BigBus/BusLevel click", "store LevelNo 4", "load Zorv City plain", "host_call InsertScreen []"}},
        ButtonCase{"Canvas/CompleteDialog/Restart", bus, {"load Zorv City plain", "host_call InsertScreen []"}},
        ButtonCase{"Canvas/CompleteDialog/MainMenu", car, {"load Main_Menu plain", "host_call InsertScreen []"}},
        ButtonCase{"Canvas/FailDialog/Restart", bus, {"load Zorv City plain", "host_call InsertScreen []"}},
        ButtonCase{"Canvas/FailDialog/MainMenu", bus, {"load Main_Menu plain", "host_call InsertScreen []"}},
        ButtonCase{"Canvas/GameDialogs/Pause/Resume", bus, {"timescale 1", "active Canvas/GameDialogs/Pause false"}},
        ButtonCase{"Canvas/GameDialogs/Pause/Restart",
                   bus,
                   {"timescale 1", "active Canvas/LoadingImage true", "load GamePlay plain"}},
        ButtonCase{"Canvas/GameDialogs/Pause/Home",
                   bus,
                   {"timescale 1", "active Canvas/LoadingImage true", "load MainMenu plain"}},
        ButtonCase{"Canvas/GameDialogs/LevelFail/Restart", bus, {"load GamePlay plain"}},
        ButtonCase{"Canvas/GameDialogs/LevelFail/Home", bus, {"load MainMenu plain"}},
        ButtonCase{"Canvas/GameDialogs/LeveFail/Restart", bus, {"load GamePlay plain"}},
        ButtonCase{"Canvas/GameDialogs/LeveFail/Home", bus, {"load MainMenu plain"}},
        ButtonCase{"Canvas/GameDialogs/LevelComplete/Next", bus, {"store LevelNo 4", "load GamePlay plain"}},
        ButtonCase{"Canvas/GameDialogs/LevelComplete/Home", bus, {"load MainMenu plain"}},
        ButtonCase{"Canvas/GameDialogs/RateUs/Later", bus, {"active Canvas/GameDialogs/RateUs false"}},
        ButtonCase{"Canvas/ReviveOffer/NoThanks",
                   bus,
                   {"timescale 1", "active Canvas/NoVideo false", "active Canvas/ReviveOffer false",
                    "one_shot BigBus/BusLevel level_fail"}},
        ButtonCase{"Canvas/NoVideo/Ok",
                   car,
                   {"timescale 1", "active Canvas/NoVideo false", "active Canvas/ReviveOffer false",
                    "one_shot SmallCar/CarLevel level_fail"}}),
    [](const auto& param_info) {
        std::string name =
            std::string(param_info.param.button).substr(7) + (param_info.param.car_no == bus ? "_bus" : "_car");
        for (char& ch : name)
            if (ch == '/') ch = '_';
        return name;
    });

}  // namespace
}  // namespace sr::tests
