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

// Runs one tap per case against the game's own "Zorv City" scene and compares the trace recorded
// after the tap with the step texts the case lists. The test loads the content anew for each case,
// stores the level and car number, opens the scene, raises the dialogs above the button and then
// clicks it. The car number decides which controller's steps are expected: 7 goes with
// BigBus/BusLevel, 4 with SmallCar/CarLevel.
struct ButtonCase {
    const char* button;
    int car_no;
    std::vector<std::string> steps;  // in this order, others between them allowed
};

// googletest finds this through the parameter's namespace and prints the button path in failure
// messages instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ButtonCase& c) { return out << c.button; }

class SceneButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(SceneButton, RunsItsHandlerSteps) {
    const ButtonCase& c = GetParam();
    Content content;
    // Stops here if the content loaded with faults, since a missing object or binding would make
    // the later failures misleading.
    ASSERT_TRUE(content.faults.empty());
    Engine& e = content.engine;
    e.trace().set_recording(true);
    // The two Next cases count from this value: level 3 stored here becomes the "store LevelNo 4"
    // they expect.
    e.store().set("LevelNo", 3);
    e.store().set("CarNo", c.car_no);
    e.open_scene("Zorv City");
    e.run_frame();
    // The dialog the button sits in is up, as its own handlers would have shown it.
    const std::string path = c.button;
    // Activates each parent of the button but not the button itself: "Canvas/PauseDialog/Resume"
    // gives "Canvas", then "Canvas/PauseDialog", and the search ends because no slash follows
    // "Resume". A path in the table therefore needs all its parents present in the scene.
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        e.find(path.substr(0, slash))->set_active(true);
    e.run_frame();
    // Marked after the dialogs are raised, so the "active ... true" steps of the loop above cannot
    // stand in for steps of the tap.
    const std::size_t from = trace_query::mark(e.trace());
    e.click(e.find(path));
    // No frame runs between the click and this check, so the expected steps must be recorded by
    // the click itself; a handler that put one off to a later frame would fail.
    EXPECT_TRUE(trace_query::in_order(trace_query::steps(e.trace(), from), c.steps));
}

// Values for CarNo, which counts the car screen's items from 1: there the seventh is SchoolBus and
// the fourth Car1.
constexpr int bus = 7;
constexpr int car = 4;

// The paths and step texts must match the scene and the trace letter for letter. LevelFail and
// LeveFail are two separate dialogs, each with its own Restart and Home. The buttons under
// GameDialogs lead to "GamePlay" and "MainMenu", while those of the other dialogs lead to "Zorv
// City" and "Main_Menu".
INSTANTIATE_TEST_SUITE_P(
    ZorvCity, SceneButton,
    ::testing::Values(
        ButtonCase{
            .button = "Canvas/HUD/PauseButton",
            .car_no = bus,
            .steps = {"one_shot BigBus/BusLevel pause", "active Canvas/PauseDialog true", "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/HUD/PauseButton",
                   .car_no = car,
                   .steps = {"one_shot SmallCar/CarLevel pause", "active Canvas/PauseDialog true",
                             "host_call InsertScreen []"}},
        ButtonCase{
            .button = "Canvas/BusMessage/Back/Ok", .car_no = bus, .steps = {"clip Canvas/BusMessage/Back BackAnim"}},
        ButtonCase{
            .button = "Canvas/CarMessage/Back/Ok", .car_no = car, .steps = {"clip Canvas/CarMessage/Back BackAnim"}},
        ButtonCase{.button = "Canvas/PauseDialog/Resume",
                   .car_no = bus,
                   .steps = {"one_shot BigBus/BusLevel click", "timescale 1", "active Canvas/PauseDialog false",
                             "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/PauseDialog/Restart",
                   .car_no = car,
                   .steps = {"one_shot SmallCar/CarLevel click", "load Zorv City plain", "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/PauseDialog/MainMenu",
                   .car_no = bus,
                   .steps = {"one_shot BigBus/BusLevel click", "timescale 1", "load Main_Menu plain",
                             "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/CompleteDialog/Next",
                   .car_no = bus,
                   .steps = {"one_shot BigBus/BusLevel click", "store LevelNo 4", "load Zorv City plain",
                             "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/CompleteDialog/Restart",
                   .car_no = bus,
                   .steps = {"load Zorv City plain", "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/CompleteDialog/MainMenu",
                   .car_no = car,
                   .steps = {"load Main_Menu plain", "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/FailDialog/Restart",
                   .car_no = bus,
                   .steps = {"load Zorv City plain", "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/FailDialog/MainMenu",
                   .car_no = bus,
                   .steps = {"load Main_Menu plain", "host_call InsertScreen []"}},
        ButtonCase{.button = "Canvas/GameDialogs/Pause/Resume",
                   .car_no = bus,
                   .steps = {"timescale 1", "active Canvas/GameDialogs/Pause false"}},
        ButtonCase{.button = "Canvas/GameDialogs/Pause/Restart",
                   .car_no = bus,
                   .steps = {"timescale 1", "active Canvas/LoadingImage true", "load GamePlay plain"}},
        ButtonCase{.button = "Canvas/GameDialogs/Pause/Home",
                   .car_no = bus,
                   .steps = {"timescale 1", "active Canvas/LoadingImage true", "load MainMenu plain"}},
        ButtonCase{.button = "Canvas/GameDialogs/LevelFail/Restart", .car_no = bus, .steps = {"load GamePlay plain"}},
        ButtonCase{.button = "Canvas/GameDialogs/LevelFail/Home", .car_no = bus, .steps = {"load MainMenu plain"}},
        ButtonCase{.button = "Canvas/GameDialogs/LeveFail/Restart", .car_no = bus, .steps = {"load GamePlay plain"}},
        ButtonCase{.button = "Canvas/GameDialogs/LeveFail/Home", .car_no = bus, .steps = {"load MainMenu plain"}},
        ButtonCase{.button = "Canvas/GameDialogs/LevelComplete/Next",
                   .car_no = bus,
                   .steps = {"store LevelNo 4", "load GamePlay plain"}},
        ButtonCase{.button = "Canvas/GameDialogs/LevelComplete/Home", .car_no = bus, .steps = {"load MainMenu plain"}},
        ButtonCase{.button = "Canvas/GameDialogs/RateUs/Later",
                   .car_no = bus,
                   .steps = {"active Canvas/GameDialogs/RateUs false"}},
        ButtonCase{.button = "Canvas/ReviveOffer/NoThanks",
                   .car_no = bus,
                   .steps = {"timescale 1", "active Canvas/NoVideo false", "active Canvas/ReviveOffer false",
                             "one_shot BigBus/BusLevel level_fail"}},
        ButtonCase{.button = "Canvas/NoVideo/Ok",
                   .car_no = car,
                   .steps = {"timescale 1", "active Canvas/NoVideo false", "active Canvas/ReviveOffer false",
                             "one_shot SmallCar/CarLevel level_fail"}}),
    [](const auto& param_info) {
        // Drops the seven characters of "Canvas/", so each path has to begin with them. The suffix
        // keeps names unique, which googletest requires: HUD/PauseButton is listed for both cars
        // and becomes HUD_PauseButton_bus and HUD_PauseButton_car.
        std::string name =
            std::string(param_info.param.button).substr(7) + (param_info.param.car_no == bus ? "_bus" : "_car");
        // googletest accepts only letters, digits and underscores in a parameter name, so the
        // slashes have to go.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        return name;
    });

}  // namespace
}  // namespace sr::tests
