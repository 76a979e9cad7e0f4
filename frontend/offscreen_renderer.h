#pragma once
// Draws frames without a display: SDL's software renderer into a memory surface, saved as
// PNG. Screenshots for tests, bug reports and the README come from here.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "frontend/frame_renderer.h"

namespace sr {

class Engine;

class OffscreenRenderer {
public:
    OffscreenRenderer(int width = 1280, int height = 720, std::filesystem::path font_path = default_font_path);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the engine's current state.
    void render(Engine& engine);
    // Writes the last rendered frame as a PNG; an error naming the file when it cannot.
    void save_png(const std::filesystem::path& file) const;
    // The colour at a pixel of the last frame (alpha is always 1).
    Color pixel(int x, int y) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const FrameRenderer& frame() const { return *frame_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameRenderer> frame_;
};

// Renders the current state at 1280 x 720 and writes it to the file: the `screenshot`
// command of scripts and `play --screenshot`.
void save_screenshot(Engine& engine, const std::filesystem::path& file);

}  // namespace sr
