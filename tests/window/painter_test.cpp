// The painter's own fills into a software surface give the pixels SDL's renderer gives: the
// same rectangle, colour, blend and clip, drawn both ways, side by side.
#if SCHOOLRUN_HAS_WINDOW
#include "frontend/painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace sr::tests {
namespace {

constexpr int side = 64;

// A canvas with a pattern under the shapes, so that blending shows against varied pixels.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Painter painter{renderer};

    explicit Canvas(bool direct) {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pixel(x, y) = 0xFF000000u | static_cast<Uint32>(x * 4) << 16 | static_cast<Uint32>(y * 4) << 8 |
                              static_cast<Uint32>((x * y) & 255);
        if (direct) painter.draw_directly_into(surface);
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32& pixel(int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
    }
};

struct Case {
    std::string name;
    std::function<void(Painter&)> draw;
};

TEST(PainterDirect, SameColourChannelsAsSdlsRenderer) {
    const Case cases[] = {
        {"opaque",
         [](Painter& p) {
             p.fill_rect(5, 7, 40, 30, Color{0.9f, 0.3f, 0.1f, 1});
         }},
        {"see-through",
         [](Painter& p) {
             p.fill_rect(0, 0, side, side, Color{0.2f, 0.4f, 0.9f, 0.35f});
         }},
        {"fractional and off the edge",
         [](Painter& p) {
             p.fill_rect(-10.6f, 50.4f, 33.7f, 40.2f, Color{1, 1, 0, 0.6f});
         }},
        {"multiplied",
         [](Painter& p) {
             SDL_SetRenderDrawBlendMode(p.renderer(), SDL_BLENDMODE_MOD);
             p.fill_rect(8, 8, 48, 48, Color{0.5f, 0.8f, 0.3f, 1});
             SDL_SetRenderDrawBlendMode(p.renderer(), SDL_BLENDMODE_BLEND);
         }},
        {"clipped",
         [](Painter& p) {
             SDL_Rect clip{10, 12, 20, 9};
             SDL_RenderSetClipRect(p.renderer(), &clip);
             p.fill_rect(0, 0, side, side, Color{0, 1, 0.5f, 0.7f});
             p.fill_rect(0, 30, side, 5, Color{1, 0, 0, 1});
             SDL_RenderSetClipRect(p.renderer(), nullptr);
         }},
        {"over a triangle drawn before",
         [](Painter& p) {
             p.fill_convex({{2, 2}, {60, 10}, {20, 58}}, Color{0.1f, 0.9f, 0.9f, 1});
             p.fill_rect(10, 10, 40, 40, Color{0.9f, 0.1f, 0.6f, 0.5f});
         }},
        {"rounded panel",
         [](Painter& p) {
             p.fill_rounded_rect(4.3f, 6.6f, 50, 40, 12, Color{0.1f, 0.15f, 0.3f, 0.95f});
         }},
    };
    for (const auto& c : cases) {
        Canvas sdl(false), direct(true);
        c.draw(sdl.painter);
        c.draw(direct.painter);
        SDL_RenderFlush(sdl.renderer);
        SDL_RenderFlush(direct.renderer);
        int worst = 0, worst_x = 0, worst_y = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                for (int shift : {0, 8, 16}) {
                    int d = std::abs(static_cast<int>(sdl.pixel(x, y) >> shift & 255) -
                                     static_cast<int>(direct.pixel(x, y) >> shift & 255));
                    if (d > worst) worst = d, worst_x = x, worst_y = y;
                }
        // SDL rounds its blends a little differently; a wrong pixel is off by far more.
        EXPECT_LE(worst, 3) << c.name << " at (" << worst_x << ", " << worst_y << ")";
    }
}

// Shapes far past any screen (a scale of a thousand on a far-off object, a broken value) are
// clamped before they become whole pixels: what covers the canvas fills it, the rest draws
// nothing, and no conversion overflows (the sanitizer build would stop at one).
TEST(PainterDirect, HugeShapesAreClampedBeforeTheyBecomePixels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Huge {
        std::string name;
        std::function<void(Painter&)> draw;
        bool covers;  // the whole canvas ends up red
    };
    const Huge cases[] = {
        {.name = "rectangle of float's whole range",
         .draw =
             [](Painter& p) {
                 p.fill_rect(-3e38f, -3e38f, 3.4e38f, 3.4e38f, Color{1, 0, 0, 1});
             },
         .covers = true},
        {.name = "rectangle far off",
         .draw =
             [](Painter& p) {
                 p.fill_rect(1e30f, 1e30f, 1e30f, 1e30f, Color{1, 0, 0, 1});
             },
         .covers = false},
        {.name = "rectangle of NaN",
         .draw =
             [nan](Painter& p) {
                 p.fill_rect(nan, nan, nan, nan, Color{1, 0, 0, 1});
             },
         .covers = false},
        {.name = "pie of a huge radius",
         .draw =
             [](Painter& p) {
                 p.fill_pie(32, 32, 1e30f, 1e30f, 0, 1e10f, Color{1, 0, 0, 1});
             },
         .covers = false},
        {.name = "rounded rectangle far off",
         .draw =
             [](Painter& p) {
                 p.fill_rounded_rect(-1e30f, 0, 1e30f, 1e30f, 1e30f, Color{1, 0, 0, 1});
             },
         .covers = false},
    };
    for (const auto& c : cases) {
        Canvas canvas(true);
        c.draw(canvas.painter);
        SDL_RenderFlush(canvas.renderer);
        if (c.covers) {
            EXPECT_EQ(canvas.pixel(0, 0) & 0xFFFFFF, 0xFF0000u) << c.name;
            EXPECT_EQ(canvas.pixel(side - 1, side - 1) & 0xFFFFFF, 0xFF0000u) << c.name;
        }
    }
}

}  // namespace
}  // namespace sr::tests
#endif
