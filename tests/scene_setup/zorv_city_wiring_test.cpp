// The gameplay scene's own wiring of the set-up behaviours, through the game's scene file: the
// sky, the sun and headlights, the rain, the follow camera and the minimap, the horn button and
// the control-scheme buttons, for each kind of choice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/progress_store.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"
#include "tests/content/content_fixture.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using trace_query::steps;

// Opens the game's own "Zorv City" scene for one choice of car, sky and weather, and checks that
// the objects in the scene file are connected to the behaviours. The fixture turns recording on,
// stores the choice, opens the scene and runs one frame; the tests then read object states and
// trace steps, or press buttons. Tests that press buttons first mark a place in the trace and look
// only at the steps after it, so that nothing from the opening is counted. Each test runs once per
// choice.
struct Choice {
    int car_no, sky_no, weather_no;
    // Used as an object path, both to find the vehicle and to build the path of its horn.
    const char* vehicle;  // the vehicle driven
    // The expected sky and ambient steps, complete and in trace order.
    std::vector<std::string> sky_steps;
    bool sun, headlights, rain;
};

// Used by GoogleTest to describe the choice when a test fails.
std::ostream& operator<<(std::ostream& out, const Choice& c) {
    return out << "car " << c.car_no << ", sky " << c.sky_no << ", weather " << c.weather_no;
}

class ZorvCityWiring : public ::testing::TestWithParam<Choice> {
protected:
    // The order matters: recording starts first so that the sky steps of the opening are caught,
    // and the numbers are stored before the scene that reads them is opened.
    void SetUp() override {
        const Choice& c = GetParam();
        // A fatal failure in SetUp keeps the test body from running, so a content fault is
        // reported here and not as a string of wrong states later.
        ASSERT_TRUE(content.faults.empty());
        content.engine.trace().set_recording(true);
        content.engine.store().set("LevelNo", 1);
        content.engine.store().set("CarNo", c.car_no);
        content.engine.store().set("SkyNo", c.sky_no);
        content.engine.store().set("WeatherNo", c.weather_no);
        content.engine.open_scene("Zorv City");
        content.engine.run_frame();
    }
    // Reads the object's own flag, which lets the lights and rain under both vehicles be checked
    // although just one of them is driven.
    bool on(const std::string& path) { return content.engine.find(path)->active_self(); }
    void click(const std::string& path) { content.tap(path); }
    // GoogleTest builds a new fixture for each test, so every test has its own engine, store and
    // trace.
    Content content;
};

TEST_P(ZorvCityWiring, AppliesTheSkyLightsAndRainOfTheChoice) {
    const Choice& c = GetParam();
    // Reads from the start of the trace and matches the whole list, so under sky 1 an "ambient
    // sky" step would fail the test.
    EXPECT_THAT(steps(content.engine.trace(), 0, {"sky", "ambient"}), ElementsAreArray(c.sky_steps));
    EXPECT_EQ(on("Sun"), c.sun);
    // The lights of both vehicles are expected to switch, not just those of the chosen one; the
    // same goes for the rain below.
    for (const char* light : {"BigBus/HeadLightL", "BigBus/HeadLightR", "SmallCar/HeadLightL", "SmallCar/HeadLightR"})
        EXPECT_EQ(on(light), c.headlights) << light;
    EXPECT_EQ(on("BigBus/Rain"), c.rain);
    EXPECT_EQ(on("SmallCar/Rain"), c.rain);
}

TEST_P(ZorvCityWiring, TheCameraAndTheMinimapFollowTheChosenVehicle) {
    const Choice& c = GetParam();
    Engine& e = content.engine;
    EXPECT_EQ(e.find("ZorvCam")->get_component<ChaseCamera>()->target(), e.find(c.vehicle));
    EXPECT_EQ(e.find("Canvas/HUD/Minimap")->get_component<Minimap>()->target(), e.find(c.vehicle));
    EXPECT_TRUE(on(c.vehicle));
}

// The horn's path contains the vehicle, so the exact match on two steps shows one sound per press
// and none from the other vehicle.
TEST_P(ZorvCityWiring, TheHornButtonSoundsTheChosenVehiclesHorn) {
    const Choice& c = GetParam();
    const std::size_t from = trace_query::mark(content.engine.trace());
    click("Canvas/HUD/HornButton");
    click("Canvas/HUD/HornButton");
    const std::string horn = "one_shot " + std::string(c.vehicle) + "/Sound horn";
    EXPECT_THAT(steps(content.engine.trace(), from, {"one_shot"}), ElementsAre(horn, horn));
}

// Three presses go through 1 and 2 and wrap round to 0, which also shows that the scene started
// with scheme 0.
TEST_P(ZorvCityWiring, TheSchemeButtonCyclesTheControlsWheelArrowsTilt) {
    const std::size_t from = trace_query::mark(content.engine.trace());
    for (int press = 0; press < 3; ++press) click("Canvas/HUD/ControlButton");
    EXPECT_THAT(steps(content.engine.trace(), from, {"controls"}),
                ElementsAre("controls 1", "controls 2", "controls 0"));
    // By now the scheme is back at 0, and the button has to show the tilt icon and not the arrows.
    EXPECT_TRUE(on("Canvas/HUD/ControlButton/TiltIcon"));
    EXPECT_FALSE(on("Canvas/HUD/ControlButton/ArrowsIcon"));
}

TEST_P(ZorvCityWiring, ThePauseDialogsControlsButtonChangesTheScheme) {
    click("Canvas/HUD/PauseButton");
    // Marked after the pause button is pressed, so only steps caused by the dialog's own button
    // are compared.
    const std::size_t from = trace_query::mark(content.engine.trace());
    click("Canvas/PauseDialog/Controls");
    EXPECT_THAT(steps(content.engine.trace(), from, {"controls"}), ElementsAre("controls 1"));
}

// Both vehicles and both skies appear with weather 1 and 2. Rain replaces the day sky with
// Sky_Rain and puts the sun out, but leaves Sky_Evening and the sun alone; sky 2 is also the one
// that adds the ambient step.
INSTANTIATE_TEST_SUITE_P(Choices, ZorvCityWiring,
                         ::testing::Values(Choice{.car_no = 7,
                                                  .sky_no = 1,
                                                  .weather_no = 1,
                                                  .vehicle = "BigBus",
                                                  .sky_steps = {"sky Sky_Day"},
                                                  .sun = true,
                                                  .headlights = false,
                                                  .rain = false},
                                           Choice{.car_no = 4,
                                                  .sky_no = 1,
                                                  .weather_no = 2,
                                                  .vehicle = "SmallCar",
                                                  .sky_steps = {"sky Sky_Rain"},
                                                  .sun = false,
                                                  .headlights = true,
                                                  .rain = true},
                                           Choice{.car_no = 7,
                                                  .sky_no = 2,
                                                  .weather_no = 1,
                                                  .vehicle = "BigBus",
                                                  .sky_steps = {"sky Sky_Evening", "ambient sky"},
                                                  .sun = true,
                                                  .headlights = true,
                                                  .rain = false},
                                           Choice{.car_no = 2,
                                                  .sky_no = 2,
                                                  .weather_no = 2,
                                                  .vehicle = "SmallCar",
                                                  .sky_steps = {"sky Sky_Evening", "ambient sky"},
                                                  .sun = true,
                                                  .headlights = true,
                                                  .rain = true}),
                         [](const auto& param_info) {
                             // Gives each case a readable name, such as BigBus_Sky1_Weather1 for
                             // the first. Test names must be unique, and the car number is not
                             // part of them: cars 2 and 4 both give SmallCar, so two such rows
                             // with the same sky and weather would clash.
                             const Choice& c = param_info.param;
                             return std::string(c.vehicle) + "_Sky" + std::to_string(c.sky_no) + "_Weather" +
                                    std::to_string(c.weather_no);
                         });

}  // namespace
}  // namespace sr::tests
