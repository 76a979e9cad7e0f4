// Offscreen frames of the fixture scene, checked by pixel probes a real drawing fault breaks.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/world.h"
#include "fixture_scene.h"
#include "frontend/offscreen_renderer.h"
#include "frontend/window_error.h"

namespace sr::tests {
namespace {

// Alpha is not compared. The tolerance is tight because the fixture draws flat colours that a
// probe should hit almost exactly.
bool near(Color a, Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// At 1280 x 720 the reference screen is scaled by exactly 2/3 with no bars.
int ref(float v) { return static_cast<int>(std::lround(v * 2.0f / 3.0f)); }

// Every test gets a new scene and a new renderer, so switching objects off or changing text in one
// can't affect another. Probes read the last frame rendered, so each change needs another
// render().
class Offscreen : public ::testing::Test {
protected:
    Fixture fixture;
    OffscreenRenderer offscreen{1280, 720};
    Color at(float ref_x, float ref_y) { return offscreen.pixel(ref(ref_x), ref(ref_y)); }
};

TEST_F(Offscreen, TheBusUnderTheCameraShowsItsColour) {
    offscreen.render(*fixture.engine);
    // Just behind the bus's centre: roof, not windows.
    EXPECT_TRUE(near(offscreen.pixel(640, 360 + 20), bus_red));
    // Beside it: ground, not bus.
    EXPECT_FALSE(near(offscreen.pixel(640 + 200, 360), bus_red));
}

TEST_F(Offscreen, MeterFillsFromTheLeftByItsAmount) {
    // The meter spans 100 to 500, so half of it ends at 300. The probes at 290 and 320 stand close
    // on both sides of that edge, and those at 150 and 480 catch a fill from the wrong end.
    fixture.object("Canvas/Meter").find_component<ImageImpl>()->set_fill_amount(0.5f);
    offscreen.render(*fixture.engine);
    EXPECT_TRUE(near(at(150, 120), meter_green));
    EXPECT_TRUE(near(at(290, 120), meter_green));
    EXPECT_FALSE(near(at(320, 120), meter_green));
    EXPECT_FALSE(near(at(480, 120), meter_green));
}

TEST_F(Offscreen, ChineseTextDrawsInsideTheMessageBox) {
    // Scans the Message's own rectangle, 480 to 1440 by 720 to 880. Only nearly pure white counts,
    // so the blended edges of the glyphs mostly drop out.
    auto count_text_pixels = [&] {
        int white = 0;
        for (int y = ref(720); y < ref(880); ++y)
            for (int x = ref(480); x < ref(1440); ++x)
                if (near(offscreen.pixel(x, y), Color{1, 1, 1, 1}, 0.1f)) ++white;
        return white;
    };
    offscreen.render(*fixture.engine);
    int with_text = count_text_pixels();
    // Lies in the margin between the box's corner at 460, 700 and the text's at 480, 720, so no
    // glyph can cover it.
    EXPECT_TRUE(near(at(470, 710), panel_blue));
    // The second frame, without text, proves that the white counted before came from the glyphs
    // and not from something else in the box.
    fixture.object("Canvas/MessageBox/Message").find_component<TextImpl>()->set_text("");
    offscreen.render(*fixture.engine);
    EXPECT_EQ(count_text_pixels(), 0);
    // Nine characters at 64 px: hundreds of glyph pixels, not a stray one.
    EXPECT_GT(with_text, 500);
}

TEST_F(Offscreen, LockOverlayShowsOverTheGreyItemAndGoesWhenSwitchedOff) {
    offscreen.render(*fixture.engine);
    Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(near(at(1510, 110), grey));
    // The lock's body sits in the lower part of its box.
    EXPECT_TRUE(near(at(1600, 230), Color{1, 1, 1, 1}));
    // The same spot, 80 down in the lock's box of 100, must now show the item behind it.
    fixture.object("Canvas/Item/Lock").set_active(false);
    offscreen.render(*fixture.engine);
    EXPECT_TRUE(near(at(1600, 230), grey));
}

TEST_F(Offscreen, PressedButtonDrawsDarker) {
    offscreen.render(*fixture.engine);
    // Inside the button but clear of its icon, which starts at 1760, 940.
    Color up = at(1720, 920);
    // Set directly, without a tap, so the test depends on the drawing alone.
    fixture.object("Canvas/Go").find_component<Button>()->pressed = true;
    offscreen.render(*fixture.engine);
    Color down = at(1720, 920);
    EXPECT_LT(down.r, up.r - 0.1f);
}

TEST_F(Offscreen, InternalCameraShowsTheSeatedChildrenTheRoofHides) {
    Color kid{0.1f, 0.9f, 0.9f, 1};
    // Samples every second pixel both ways, a quarter of the frame, so 20 hits stand for about 80
    // pixels.
    auto kid_pixels = [&] {
        int n = 0;
        for (int y = 0; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2)
                if (near(offscreen.pixel(x, y), kid)) ++n;
        return n;
    };
    offscreen.render(*fixture.engine);
    EXPECT_EQ(kid_pixels(), 0);
    // The main camera stays active, so the picture changes only if the internal one takes
    // precedence.
    fixture.object("Bus/Internal Camera").set_active(true);
    offscreen.render(*fixture.engine);
    EXPECT_GT(kid_pixels(), 20);
}

TEST_F(Offscreen, HiddenTargetOffScreenGetsAnEdgeArrow) {
    Color yellowish{1, 0.9f, 0.1f, 1};
    // The target lies level with the camera to the right, so the arrow is expected at mid-height:
    // the last 100 columns, 60 rows either side of 360.
    auto right_edge_yellow = [&] {
        int n = 0;
        for (int y = 300; y < 420; ++y)
            for (int x = 1180; x < 1280; ++x)
                if (near(offscreen.pixel(x, y), yellowish)) ++n;
        return n;
    };
    offscreen.render(*fixture.engine);
    EXPECT_GT(right_edge_yellow(), 30);
    // With the target off the yellow must go, which shows that the arrow belongs to it.
    fixture.object("Target").set_active(false);
    offscreen.render(*fixture.engine);
    EXPECT_EQ(right_edge_yellow(), 0);
}

TEST_F(Offscreen, InactiveObjectsDrawNothingAndThePngIsWritten) {
    fixture.object("Canvas/Hidden").set_active(true);
    offscreen.render(*fixture.engine);
    EXPECT_TRUE(near(at(960, 540), Color{0, 0, 0, 1}));
    // The process id keeps test processes running side by side from writing the same file.
    auto file =
        std::filesystem::temp_directory_path() / ("schoolrun_window_test_" + std::to_string(::getpid()) + ".png");
    save_screenshot(*fixture.engine, file);
    // A missing file makes file_size throw, and the size limit catches an empty or cut-off one.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove(file);
}

TEST(OffscreenShape, UiKeepsItsLayoutInAWindowOfAnotherShape) {
    struct Case {
        int w, h;
    };
    // One window is too tall and one too wide. 900 x 900 gives a scale of 0.469 with bars of about
    // 197 above and below; 1600 x 500 gives 0.463 with bars of about 356 at the sides.
    for (Case c : {Case{900, 900}, Case{1600, 500}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Fixture fixture;
        OffscreenRenderer offscreen(c.w, c.h);
        offscreen.render(*fixture.engine);
        // The reference screen is scaled to fit and centred; the meter keeps its place in it.
        float scale = std::min(c.w / 1920.0f, c.h / 1080.0f);
        float x0 = (c.w - 1920 * scale) / 2, y0 = (c.h - 1080 * scale) / 2;
        auto px = [&](float rx, float ry) {
            return offscreen.pixel(static_cast<int>(x0 + rx * scale), static_cast<int>(y0 + ry * scale));
        };
        EXPECT_TRUE(near(px(120, 120), meter_green));
        EXPECT_TRUE(near(px(480, 120), meter_green));
        // These two lie just outside the meter, above its top at 100 and right of its end at 500,
        // so a stretched or shifted layout fails.
        EXPECT_FALSE(near(px(120, 60), meter_green));
        EXPECT_FALSE(near(px(520, 120), meter_green));
    }
}

TEST(OffscreenFont, MissingFontNamesTheFileAndThePackage) {
    try {
        // The constructor itself has to throw; if it returns, FAIL() ends the test.
        OffscreenRenderer offscreen(64, 64, "/nonexistent/wqy-microhei.ttc");
        FAIL() << "drew without a font";
    } catch (const WindowError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/wqy-microhei.ttc"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("fonts-wqy-microhei"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace sr::tests
#endif
