/*
 * Draws one engine frame in memory with SDL's software renderer and hands the pixels to the page's
 * script before returning; throws if SDL cannot make the surface or renderer.
 */
#include "web/canvas_picture.h"

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <stdexcept>

#include "frontend/frame_renderer.h"

namespace sr {

void show_in_canvas(Engine& engine, const std::string& name, const std::filesystem::path& font_path) {
    constexpr int width = 1280, height = 720;
    // ABGR8888 is R, G, B, A byte by byte on a little-endian machine: the canvas's own layout.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface);
    if (!surface) throw std::runtime_error(std::string("cannot make a picture surface: ") + SDL_GetError());
    // Declared after the surface it draws into, so it is destroyed first.
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                           SDL_DestroyRenderer);
    if (!renderer) throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    {
        FrameRenderer frame(renderer.get(), font_path);
        frame.draw_directly_into(surface.get());
        frame.draw(engine, width, height);
        // Flushes drawing SDL may still have queued, so the surface holds the whole frame before
        // its pixels are read.
        SDL_RenderPresent(renderer.get());
    }
    // subarray gives a view of the heap (1280 * 720 * 4 = 3,686,400 bytes), not a copy, so it is
    // good only until the surface is freed on return.
    EM_ASM({ schoolrunPage.showPicture(UTF8ToString($0), HEAPU8.subarray($1, $1 + $2 * $3 * 4), $2, $3, $4); },
           std::filesystem::path(name).filename().string().c_str(), surface->pixels, width, height, surface->pitch);
}

}  // namespace sr
