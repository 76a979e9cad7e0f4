#pragma once
// One frame of the game as a person sees it: the world through the active camera filling the
// window, the scene's UI letterboxed over it, and any advert overlay on top. The window and
// the offscreen screenshots draw through this same code.
#include <SDL.h>

#include <filesystem>

#include "frontend/advert_overlay.h"
#include "frontend/letterbox.h"
#include "frontend/painter.h"
#include "frontend/text_painter.h"
#include "frontend/ui_painter.h"
#include "frontend/world_painter.h"

namespace sr {

class Engine;

class FrameRenderer {
public:
    explicit FrameRenderer(SDL_Renderer* renderer, std::filesystem::path font_path = default_font_path);

    // Draws the engine's current state into the renderer's whole output (w x h pixels).
    void draw(Engine& engine, int w, int h);

    const Letterbox& letterbox() const { return letterbox_; }
    const WorldPainter& world() const { return world_; }
    // The surface under a software renderer the caller made, for the painter's direct fills.
    void draw_directly_into(SDL_Surface* surface) { painter_.draw_directly_into(surface); }

private:
    SDL_Renderer* renderer_;
    Painter painter_;
    TextPainter text_;
    WorldPainter world_;
    UiPainter ui_;
    AdvertOverlay adverts_;
    Letterbox letterbox_;
};

}  // namespace sr
