/*
 * Draws engine frames into a memory surface through SDL's software renderer and hands them on as a
 * PNG or as single pixels. The surface is the shared state: render() fills it, and save_png() and
 * pixel() read what the last render() left there. The PNG is first encoded into a string through a
 * small write-only SDL stream, then goes to disk in one piece.
 */
#include "frontend/offscreen_renderer.h"

#include <SDL_image.h>

#include <string>

#include "engine/output_file.h"
#include "frontend/window_error.h"

namespace sr {

namespace {

// SDL writes the PNG into memory: the file is then written as a whole and checked, which a
// stream SDL writes bit by bit does not let us do (a full disk would pass unnoticed).
struct MemoryFile {
    std::string bytes;
    std::size_t at = 0;
};

MemoryFile& memory_of(SDL_RWops* rw) { return *static_cast<MemoryFile*>(rw->hidden.unknown.data1); }

// The stream only borrows the MemoryFile, which must outlive it; closing frees the SDL_RWops and
// leaves the bytes to the caller.
SDL_RWops* memory_writer(MemoryFile& file) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &file;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(memory_of(r).bytes.size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        MemoryFile& m = memory_of(r);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                              : static_cast<Sint64>(m.bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        m.at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(m.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        MemoryFile& m = memory_of(r);
        std::size_t n = size * count;
        // Grows only for the part past the end: 4 bytes written at position 8 of 10 make it 12,
        // and the last 2 old bytes are overwritten.
        if (m.bytes.size() < m.at + n) m.bytes.resize(m.at + n);
        m.bytes.replace(m.at, n, static_cast<const char*>(data), n);
        m.at += n;
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height, std::filesystem::path font_path)
    : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw WindowError(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw WindowError(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    // The destructor does not run when a constructor throws, so the renderer and surface are freed
    // by hand here.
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
    // Goes first, while the renderer it draws with still exists.
    frame_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(Engine& engine) {
    frame_->draw(engine, width_, height_);
    // SDL queues draw calls; presenting carries them out, so the surface holds the whole frame
    // before it is read.
    SDL_RenderPresent(renderer_);
}

void OffscreenRenderer::save_png(const std::filesystem::path& file) const {
    MemoryFile png;
    SDL_RWops* rw = memory_writer(png);
    // The 1 has SDL_image close the stream, so rw is not freed here.
    if (!rw || IMG_SavePNG_RW(surface_, rw, 1) != 0)
        throw WindowError("cannot write the screenshot " + file.string() + ": " + IMG_GetError());
    try {
        OutputFile::write(file, png.bytes);
    } catch (const OutputError& e) {
        throw WindowError(std::string("the screenshot ") + e.what());
    }
}

Color OffscreenRenderer::pixel(int x, int y) const {
    // Alpha 0 tells a point outside the frame from a black pixel inside it.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color{0, 0, 0, 0};
    // Rows are stepped by the pitch in bytes, since a row may be padded beyond width times 4.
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
