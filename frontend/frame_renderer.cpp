/*
 * Composes a frame from back to front, with the world, UI and adverts sharing one painter and one
 * text painter; the text painter's frame ends after the last of them has drawn.
 */
#include "frontend/frame_renderer.h"

#include "engine/engine.h"

namespace sr {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, std::filesystem::path font_path)
    : renderer_(renderer),
      painter_(renderer),
      text_(renderer, std::move(font_path)),
      world_(painter_, text_),
      ui_(painter_, text_, world_),
      adverts_(painter_, text_) {}

void FrameRenderer::draw(Engine& engine, int w, int h) {
    letterbox_ = Letterbox::fit(w, h);
    // A clip left by earlier drawing would cut into this frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 12, 14, 20, 255);
    SDL_RenderClear(renderer_);
    world_.draw(engine, SDL_FRect{0, 0, static_cast<float>(w), static_cast<float>(h)});
    ui_.draw(engine, letterbox_);
    adverts_.draw(engine.host(), letterbox_);
    text_.end_frame();
}

}  // namespace sr
