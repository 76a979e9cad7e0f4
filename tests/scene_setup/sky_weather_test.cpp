// The chosen sky and weather applied as the gameplay scene opens.
#include <optional>

#include "scene_setup/rain_change.h"
#include "scene_setup/skybox_change.h"
#include "tests/menus/engine_fixture.h"

namespace sr::tests {
namespace {

// Opens a small scene holding the sky and rain behaviours and checks what they leave behind for
// one pair of stored numbers. Each case gives the two store values and the expected result. The
// test registers a scene builder, writes the store, opens the scene, then reads the engine's sky,
// the objects' active flags and the recorded trace. The store is written before the scene opens
// and no frame is run afterwards, so the choice has to take effect during the opening itself.
struct SkyCase {
    int sky;
    int weather;
    // The index counts in the order the test fills Skyboxes: 0 is Day, 1 is Night, 2 is Rainy.
    std::optional<int> skybox;  // element of Skyboxes set as the sky; nullopt: the scene's own
    bool ambient_from_sky;
    bool sun_on;
    bool headlights_on;
    bool rain_on;
    // How many log events carry exactly this text: 1 in the cases with sky 0 or 3, none with sky 1
    // or 2.
    int logs;  // "天空盒编号不存在"
};

// GoogleTest prints a failing parameter through this operator, and finds it because it sits in the
// same namespace as SkyCase.
std::ostream& operator<<(std::ostream& out, const SkyCase& c) {
    return out << "sky " << c.sky << ", weather " << c.weather;
}

// EngineFixture is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second test base class.
class ChosenSky : public EngineFixture, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(ChosenSky, SetsSkyLightAndRain) {
    const SkyCase& c = GetParam();
    engine.register_scene("Zorv City", [this](Engine&) {
        Ref<GameObject> setup = make("Setup");
        auto& sky = add<SkyboxChange>(setup);
        // The order must match the names array further down, because skybox is used as an index
        // into both.
        sky.Skyboxes = {material("Day"), material("Night"), material("Rainy")};
        sky.Sun = make("Sun");
        for (int i = 0; i < 4; ++i) sky.HeadLight.push_back(make("HeadLight" + std::to_string(i)));
        auto& rain = add<RainChange>(setup);
        // Both rain objects are made inactive, so finding one active after the opening shows that
        // the behaviour switched it on.
        rain.Rain_WithBus = make("RainBus", {}, false);
        rain.Rain_WithCar = make("RainCar", {}, false);
    });
    engine.store().set("SkyNo", c.sky);
    engine.store().set("WeatherNo", c.weather);

    engine.open_scene("Zorv City");

    const char* names[] = {"Day", "Night", "Rainy"};
    if (c.skybox) {
        // The expected material is asked for again by name: skybox 2, for instance, becomes
        // material("Rainy").
        EXPECT_EQ(engine.sky(), material(names[*c.skybox]));
    } else {
        // Without an expected skybox, the trace must hold no sky event at all, which also rules
        // out a sky that was set and then put back.
        EXPECT_EQ(count("sky"), 0);
    }
    EXPECT_EQ(engine.ambient_from_sky(), c.ambient_from_sky);
    EXPECT_EQ(active("Sun"), c.sun_on);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(active("HeadLight" + std::to_string(i)), c.headlights_on) << i;
    EXPECT_EQ(active("RainBus"), c.rain_on);
    EXPECT_EQ(active("RainCar"), c.rain_on);
    EXPECT_EQ(count("log", {{"text", "天空盒编号不存在"}}), c.logs);
}

// Rain comes with weather 2 whatever the sky. With sky 1, weather 2 also swaps skybox 0 for 2,
// puts the sun out and lights the headlights, while weather 0 gives the same result as weather 1.
// With sky 2 the skybox stays 1 and the sun stays on in either weather. Sky 0 and 3 match no sky:
// one log, no skybox set, sun and headlights left on, yet sky 3 with weather 2 still rains.
INSTANTIATE_TEST_SUITE_P(Choices, ChosenSky,
                         ::testing::Values(SkyCase{.sky = 1,
                                                   .weather = 1,
                                                   .skybox = 0,
                                                   .ambient_from_sky = false,
                                                   .sun_on = true,
                                                   .headlights_on = false,
                                                   .rain_on = false,
                                                   .logs = 0},
                                           SkyCase{.sky = 1,
                                                   .weather = 0,
                                                   .skybox = 0,
                                                   .ambient_from_sky = false,
                                                   .sun_on = true,
                                                   .headlights_on = false,
                                                   .rain_on = false,
                                                   .logs = 0},
                                           SkyCase{.sky = 1,
                                                   .weather = 2,
                                                   .skybox = 2,
                                                   .ambient_from_sky = false,
                                                   .sun_on = false,
                                                   .headlights_on = true,
                                                   .rain_on = true,
                                                   .logs = 0},
                                           SkyCase{.sky = 2,
                                                   .weather = 2,
                                                   .skybox = 1,
                                                   .ambient_from_sky = true,
                                                   .sun_on = true,
                                                   .headlights_on = true,
                                                   .rain_on = true,
                                                   .logs = 0},
                                           SkyCase{.sky = 2,
                                                   .weather = 1,
                                                   .skybox = 1,
                                                   .ambient_from_sky = true,
                                                   .sun_on = true,
                                                   .headlights_on = true,
                                                   .rain_on = false,
                                                   .logs = 0},
                                           SkyCase{.sky = 0,
                                                   .weather = 0,
                                                   .skybox = std::nullopt,
                                                   .ambient_from_sky = false,
                                                   .sun_on = true,
                                                   .headlights_on = true,
                                                   .rain_on = false,
                                                   .logs = 1},
                                           SkyCase{.sky = 3,
                                                   .weather = 2,
                                                   .skybox = std::nullopt,
                                                   .ambient_from_sky = false,
                                                   .sun_on = true,
                                                   .headlights_on = true,
                                                   .rain_on = true,
                                                   .logs = 1}));

}  // namespace
}  // namespace sr::tests
