#include "frontend/offscreen_renderer.h"

#include <SDL_image.h>

#include "frontend/window_error.h"

namespace sr {

OffscreenRenderer::OffscreenRenderer(int width, int height, std::filesystem::path font_path)
    : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw WindowError(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw WindowError(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    try {
        frame_ = std::make_unique<FrameRenderer>(renderer_, std::move(font_path));
        frame_->draw_directly_into(surface_);
    } catch (...) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        throw;
    }
}

OffscreenRenderer::~OffscreenRenderer() {
    frame_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(Engine& engine) {
    frame_->draw(engine, width_, height_);
    SDL_RenderPresent(renderer_);
}

void OffscreenRenderer::save_png(const std::filesystem::path& file) const {
    if (IMG_SavePNG(surface_, file.c_str()) != 0)
        throw WindowError("cannot write the screenshot " + file.string() + ": " + IMG_GetError());
}

Color OffscreenRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color{0, 0, 0, 0};
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface_->format, &r, &g, &b);
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

void save_screenshot(Engine& engine, const std::filesystem::path& file) {
    OffscreenRenderer offscreen;
    offscreen.render(engine);
    offscreen.save_png(file);
}

}  // namespace sr
