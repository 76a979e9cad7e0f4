#pragma once
// Flat shapes on an SDL renderer: the whole look of the game is made of these (filled
// polygons, circles, rings, thick lines, gradients), so the window needs no image files.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/math.h"

namespace sr {

struct Point {
    float x = 0, y = 0;
};

// A float coordinate or size as whole pixels, truncated as a cast truncates. The scene and the
// logic can hand the painters any float (a huge scale, a far-off camera), and converting one
// beyond int's range is undefined: it is clamped first, far outside any screen (NaN: 0).
inline int to_pixels(float v) {
    if (v != v) return 0;
    return static_cast<int>(std::clamp(v, -1.0e8f, 1.0e8f));
}

// Colour helpers: a shade towards black (factor < 1) or white (factor > 1), and alpha scaled.
Color shade(Color c, float factor);
Color with_alpha(Color c, float alpha);

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }
    // The surface a software renderer draws into, when the caller owns it: rectangles (the
    // city's blocks, dimming masks, panels, the light over the world) are then filled or
    // mixed straight into its pixels.
    void draw_directly_into(SDL_Surface* surface) { surface_ = surface; }

    void fill_rect(float x, float y, float w, float h, Color c);
    void outline_rect(float x, float y, float w, float h, float thickness, Color c);
    void fill_rounded_rect(float x, float y, float w, float h, float radius, Color c);
    // A convex polygon (a fan from the first point).
    void fill_convex(const std::vector<Point>& points, Color c);
    // A polygon with one colour per point (gradients, soft light cones).
    void fill_convex_shaded(const std::vector<Point>& points, const std::vector<Color>& colors);
    void fill_ellipse(float cx, float cy, float rx, float ry, Color c);
    void fill_circle(float cx, float cy, float r, Color c) { fill_ellipse(cx, cy, r, r, c); }
    void ring(float cx, float cy, float r, float thickness, Color c);
    // A pie slice of the ellipse from `from` to `to` turns, clockwise from twelve o'clock.
    void fill_pie(float cx, float cy, float rx, float ry, float from, float to, Color c);
    void line(Point a, Point b, float thickness, Color c);
    void polyline(const std::vector<Point>& points, float thickness, Color c, bool closed);
    // Top-to-bottom gradient over a rectangle.
    void vertical_gradient(float x, float y, float w, float h, Color top, Color bottom);

private:
    // Fills (NONE), blends or multiplies a rectangle into surface_; false when there is no
    // surface to use.
    bool mix_into_surface(float x, float y, float w, float h, SDL_Color c, SDL_BlendMode mode);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace sr
