// make_icon OUTPUT_DIR SIZE...: draws the game's icon, the yellow school bus on a road under
// the sky, with the window's own painter and writes OUTPUT_DIR/<size>x<size>/apps/schoolrun.png
// for each size. The icon is made from the game's shapes at build time, so the tree keeps no
// image file. Each size is drawn four times larger and averaged down, for smooth edges.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "frontend/painter.h"
#include "frontend/sprite_icons.h"

namespace {

namespace fs = std::filesystem;
using sr::Color;

constexpr int oversample = 4;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface make_surface(int size) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!s) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    SDL_FillRect(s.get(), nullptr, 0);  // fully transparent until drawn on
    return s;
}

// The picture on a square of side s, in pixels; shrink() rounds its corners.
void draw(sr::Painter& p, float s) {
    const float road_top = 0.64f * s;
    p.fill_rect(0, 0, s, road_top, Color{0.45f, 0.72f, 0.95f, 1});
    p.fill_rect(0, road_top, s, s - road_top, Color{0.3f, 0.31f, 0.34f, 1});
    for (int i = 0; i < 3; ++i)
        p.fill_rect((0.1f + 0.32f * static_cast<float>(i)) * s, 0.86f * s, 0.16f * s, 0.035f * s, Color{1, 1, 1, 1});
    // The bus's wheels stand on the road's upper edge.
    const float box = 0.96f * s;
    sr::draw_icon(p, "bus", SDL_FRect{0.02f * s, road_top + 0.08f * s - 0.81f * box, box, box},
                  Color{1.0f, 0.78f, 0.1f, 1});
}

// True for the centre of the pixel (x, y) inside the square of side s with corners rounded to
// radius r. The corners are cut here rather than painted, so that no seam between a painted
// corner and the straight parts shows through.
bool inside_rounded_square(int x, int y, float s, float r) {
    auto distance_into_corner = [&](int v) {
        float c = static_cast<float>(v) + 0.5f;
        return c < r ? r - c : (c > s - r ? c - (s - r) : 0.0f);
    };
    float dx = distance_into_corner(x), dy = distance_into_corner(y);
    return dx * dx + dy * dy <= r * r;
}

// Averages each oversample x oversample block, weighting colours by their alpha, inside the
// rounded square.
Surface shrink(SDL_Surface* big, int size) {
    const float big_side = static_cast<float>(big->w), radius = 0.18f * big_side;
    Surface small = make_surface(size);
    for (int y = 0; y < size; ++y) {
        auto* out = static_cast<Uint8*>(small->pixels) + static_cast<std::ptrdiff_t>(y) * small->pitch;
        for (int x = 0; x < size; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < oversample; ++dy) {
                const auto* row = static_cast<const Uint8*>(big->pixels) +
                                  static_cast<std::ptrdiff_t>(y * oversample + dy) * big->pitch;
                for (int dx = 0; dx < oversample; ++dx) {
                    if (!inside_rounded_square(x * oversample + dx, y * oversample + dy, big_side, radius)) continue;
                    const Uint8* px = row + 4 * (x * oversample + dx);
                    for (int c = 0; c < 3; ++c) sum[c] += px[c] * px[3];
                    sum[3] += px[3];
                }
            }
            Uint8* px = out + 4 * x;
            for (int c = 0; c < 3; ++c) px[c] = sum[3] ? static_cast<Uint8>((sum[c] + sum[3] / 2) / sum[3]) : 0;
            px[3] = static_cast<Uint8>((sum[3] + oversample * oversample / 2) / (oversample * oversample));
        }
    }
    return small;
}

void write_icon(int size, const fs::path& out_dir) {
    Surface big = make_surface(size * oversample);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(big.get()),
                                                                           SDL_DestroyRenderer);
    if (!renderer) throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    sr::Painter painter(renderer.get());
    draw(painter, static_cast<float>(size * oversample));
    SDL_RenderPresent(renderer.get());
    Surface small = shrink(big.get(), size);

    fs::path dir = out_dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(dir);
    fs::path file = dir / "schoolrun.png";
    if (IMG_SavePNG(small.get(), file.c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_icon OUTPUT_DIR SIZE...\n";
        return 2;
    }
    try {
        for (int i = 2; i < argc; ++i) {
            char* end = nullptr;
            long size = std::strtol(argv[i], &end, 10);
            if (*end != '\0' || size < 8 || size > 1024) {
                std::cerr << "make_icon: size " << argv[i] << ": expected a whole number of pixels, 8 to 1024\n";
                return 2;
            }
            write_icon(static_cast<int>(size), argv[1]);
        }
    } catch (const std::exception& e) {
        std::cerr << "make_icon: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
