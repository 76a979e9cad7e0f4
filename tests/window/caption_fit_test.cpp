// Every button's caption fits on one line inside its button, clear of the edges, measured
// with the game's font at the window sizes the window's tests draw; the HUD's words sit on
// a backing. Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/components.h"
#include "engine/world.h"
#include "frontend/letterbox.h"
#include "frontend/text_painter.h"
#include "game_rig.h"

namespace sr::tests {
namespace {

struct SoftwareTarget {
    SoftwareTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST(Captions, FitTheirButtonsOnOneLineAtEveryWindowSize) {
    SoftwareTarget target;
    ASSERT_TRUE(target.renderer) << SDL_GetError();
    TextPainter text(target.renderer);
    GameRig rig({{"LevelNo", 1}, {"CarNo", 7}});
    int measured = 0;
    for (const char* scene :
         {"Main_Menu", "Loading", "LevelSelection_sir", "CarSelect", "SkySelect", "WeatherSelect", "Zorv City"}) {
        rig.engine->open_scene(scene);
        rig.engine->world().for_each_object([&](GameObject& button) {
            auto* image = button.find_component<ImageImpl>();
            if (!button.find_component<Button>() || !image) return;
            Ref<GameObject> caption = button.find_child("Caption");
            auto* t = caption ? caption->find_component<TextImpl>() : nullptr;
            if (!t || t->text().empty()) return;
            const UiRect& r = image->rect;
            for (auto [w, h] : {std::pair{1280, 720}, std::pair{900, 900}, std::pair{1600, 500}}) {
                Letterbox box = Letterbox::fit(w, h);
                int pixels = std::max(4, static_cast<int>(std::lround(t->size * box.scale)));
                float inner = r.w * box.scale;
                if (image->shape == ImageShape::Round) {
                    // The window rounds a round button's corners (nearly square ones become
                    // circles): at the caption's top and bottom lines the button is narrower.
                    float shortest = std::min(r.w, r.h) * box.scale, longest = std::max(r.w, r.h) * box.scale;
                    float radius = longest <= shortest * 1.2f ? shortest / 2 : std::min(shortest / 2, 48 * box.scale);
                    float centre = (t->rect.y + t->rect.h / 2 - r.y) * box.scale;
                    for (float line : {centre - pixels / 2.0f, centre + pixels / 2.0f}) {
                        float from_edge = std::min(line, r.h * box.scale - line);
                        if (from_edge >= radius) continue;
                        float dy = radius - std::max(from_edge, 0.0f);
                        inner = std::min(inner, r.w * box.scale - 2 * (radius - std::sqrt(radius * radius - dy * dy)));
                    }
                }
                // Clear of the edges: a tenth of the caption's height on either side.
                float margin = std::max(2.0f, 0.1f * t->rect.h * box.scale);
                std::string where = std::string(scene) + ": " + button.path() + " \"" + t->text() + "\" at " +
                                    std::to_string(w) + "x" + std::to_string(h);
                EXPECT_EQ(text.wrap(t->text(), inner, pixels).size(), 1u) << where << " wraps";
                EXPECT_LE(static_cast<float>(text.width_of(t->text(), pixels)), inner - 2 * margin)
                    << where << " touches its button's edges";
                EXPECT_LE(static_cast<float>(pixels), r.h * box.scale) << where << " is taller than its button";
                ++measured;
            }
        });
    }
    EXPECT_GT(measured, 100);
}

// The HUD's words are drawn over whatever ground the vehicle drives on: each has a dark,
// mostly opaque image drawn before it that covers its rectangle.
TEST(Captions, HudWordsSitOnABacking) {
    GameRig rig({{"LevelNo", 1}, {"CarNo", 7}});
    rig.engine->open_scene("Zorv City");
    GameObject& hud = rig.object("Canvas/HUD");
    std::vector<const ImageImpl*> drawn_before;
    int words = 0;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (auto* t = o.find_component<TextImpl>(); t && !t->text().empty()) {
            ++words;
            const UiRect& r = t->rect;
            bool backed = std::any_of(drawn_before.begin(), drawn_before.end(), [&](const ImageImpl* b) {
                Color c = b->color();
                return c.a >= 0.6f && c.r + c.g + c.b < 0.9f && b->rect.x <= r.x && b->rect.y <= r.y &&
                       b->rect.x + b->rect.w >= r.x + r.w && b->rect.y + b->rect.h >= r.y + r.h;
            });
            EXPECT_TRUE(backed) << o.path() << " \"" << t->text() << "\" has nothing under it";
        }
        if (auto* i = o.find_component<ImageImpl>()) drawn_before.push_back(i);
        for (const Ref<GameObject>& child : o.children()) visit(*child);
    };
    visit(hud);
    EXPECT_GE(words, 3);
}

}  // namespace
}  // namespace sr::tests
#endif
