#include "frontend/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sr {

namespace {

SDL_Color to_sdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Ten thousand screens from the origin: beyond it no shape shows, and any coordinate is an int.
constexpr float pixel_reach = 1.0e7f;

int segments_for(float radius) { return std::clamp(to_pixels(radius * 0.8f), 12, 96); }

// A row of pixels set to one value, four at a time.
void fill_row(Uint32* p, int n, Uint32 value) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    for (; i < n; ++i) p[i] = value;
}

// dst = (dst * mul + add) / 255 in each channel of a row of ARGB8888 pixels; the lanes are
// ordered blue, green, red, alpha, as the bytes lie in memory.
void mix_row(Uint32* p, int n, const std::uint16_t mul[4], const std::uint16_t add[4]) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i m = _mm_set_epi16(static_cast<short>(mul[3]), static_cast<short>(mul[2]), static_cast<short>(mul[1]),
                                    static_cast<short>(mul[0]), static_cast<short>(mul[3]), static_cast<short>(mul[2]),
                                    static_cast<short>(mul[1]), static_cast<short>(mul[0]));
    const __m128i a = _mm_set_epi16(static_cast<short>(add[3]), static_cast<short>(add[2]), static_cast<short>(add[1]),
                                    static_cast<short>(add[0]), static_cast<short>(add[3]), static_cast<short>(add[2]),
                                    static_cast<short>(add[1]), static_cast<short>(add[0]));
    auto mix = [&](__m128i v) {
        v = _mm_add_epi16(_mm_mullo_epi16(v, m), a);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i lo = mix(_mm_unpacklo_epi8(px, zero)), hi = mix(_mm_unpackhi_epi8(px, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        Uint32 out = 0;
        for (int lane = 0; lane < 4; ++lane) {
            Uint32 v = (p[i] >> (8 * lane) & 255) * mul[lane] + add[lane];
            out |= ((v + 1 + (v >> 8)) >> 8) << (8 * lane);
        }
        p[i] = out;
    }
}

}  // namespace

Color shade(Color c, float factor) {
    if (factor <= 1.0f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    float t = std::min(factor - 1.0f, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color with_alpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::fill_rect(float x, float y, float w, float h, Color c) {
    if (!(w > 0 && h > 0) || c.a <= 0 || !std::isfinite(x) || !std::isfinite(y)) return;
    // Far past any screen nothing more shows: the rectangle is cut to a frame around it, so that
    // every later conversion to whole pixels stays within int.
    if (std::fabs(x) > pixel_reach || std::fabs(y) > pixel_reach || w > pixel_reach || h > pixel_reach) {
        float x0 = std::max(x, -pixel_reach), y0 = std::max(y, -pixel_reach);
        float x1 = std::min(x + w, pixel_reach), y1 = std::min(y + h, pixel_reach);
        if (!(x1 > x0 && y1 > y0)) return;
        x = x0, y = y0, w = x1 - x0, h = y1 - y0;
    }
    // The renderer's own rectangle fill: geometry that happens to be a rectangle loses the
    // multiply blend in SDL's software renderer.
    SDL_Color k = to_sdl(c);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    SDL_FRect r{x, y, w, h};
    // An opaque rectangle over plain blending is a straight fill: the software renderer then
    // writes whole rows instead of blending every pixel.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    bool opaque = mode == SDL_BLENDMODE_BLEND && k.a == 255;
    if ((mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_MOD || mode == SDL_BLENDMODE_NONE) &&
        mix_into_surface(x, y, w, h, k, opaque ? SDL_BLENDMODE_NONE : mode))
        return;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &r);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, mode);
}

bool Painter::mix_into_surface(float x, float y, float w, float h, SDL_Color c, SDL_BlendMode mode) {
    // ARGB or XRGB (a window's surface): the same byte layout, the fourth byte unused in XRGB.
    if (!surface_ || SDL_GetRenderTarget(renderer_) ||
        (surface_->format->format != SDL_PIXELFORMAT_ARGB8888 && surface_->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    // The same pixels SDL's own fill covers (it truncates), within the clip rectangle.
    SDL_Rect r{to_pixels(x), to_pixels(y), std::max(to_pixels(w), 1), std::max(to_pixels(h), 1)};
    SDL_Rect bounds{0, 0, surface_->w, surface_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
    }
    SDL_Rect area;
    if (!SDL_IntersectRect(&r, &bounds, &area)) return true;
    SDL_RenderFlush(renderer_);  // what was queued before lies below
    auto row_at = [&](int row) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                         static_cast<std::ptrdiff_t>(row) * surface_->pitch) +
               area.x;
    };
    if (mode == SDL_BLENDMODE_NONE) {
        // Plain stores keep the frame in the cache for what is drawn over it (SDL's own fill
        // streams past the cache).
        Uint32 value = Uint32{c.a} << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
        for (int row = area.y; row < area.y + area.h; ++row) fill_row(row_at(row), area.w, value);
        return true;
    }
    std::uint16_t mul[4], add[4];
    if (mode == SDL_BLENDMODE_MOD) {
        // Multiply: each colour channel scaled by the fill's, alpha kept.
        const std::uint16_t m[4] = {c.b, c.g, c.r, 255}, zero[4] = {0, 0, 0, 0};
        std::copy(m, m + 4, mul);
        std::copy(zero, zero + 4, add);
    } else {
        // Blend: dst * (255 - a) + src * a.
        auto keep = static_cast<std::uint16_t>(255 - c.a);
        const std::uint16_t m[4] = {keep, keep, keep, keep};
        const std::uint16_t s[4] = {static_cast<std::uint16_t>(c.b * c.a), static_cast<std::uint16_t>(c.g * c.a),
                                    static_cast<std::uint16_t>(c.r * c.a), static_cast<std::uint16_t>(255 * c.a)};
        std::copy(m, m + 4, mul);
        std::copy(s, s + 4, add);
    }
    for (int row = area.y; row < area.y + area.h; ++row) mix_row(row_at(row), area.w, mul, add);
    return true;
}

void Painter::outline_rect(float x, float y, float w, float h, float t, Color c) {
    fill_rect(x, y, w, t, c);
    fill_rect(x, y + h - t, w, t, c);
    fill_rect(x, y + t, t, h - 2 * t, c);
    fill_rect(x + w - t, y + t, t, h - 2 * t, c);
}

void Painter::fill_rounded_rect(float x, float y, float w, float h, float radius, Color c) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (radius < 1.0f) return fill_rect(x, y, w, h, c);
    // Three rectangles and four quarter discs on whole pixels, so that a see-through panel
    // has no seam blended twice; the rectangles are the cheap part of the fill.
    float x0 = std::round(x), y0 = std::round(y), x1 = std::round(x + w), y1 = std::round(y + h);
    float r = std::min({std::round(radius), std::floor((x1 - x0) / 2), std::floor((y1 - y0) / 2)});
    if (r < 1.0f) return fill_rect(x0, y0, x1 - x0, y1 - y0, c);
    fill_rect(x0, y0 + r, x1 - x0, y1 - y0 - 2 * r, c);
    fill_rect(x0 + r, y0, x1 - x0 - 2 * r, r, c);
    fill_rect(x0 + r, y1 - r, x1 - x0 - 2 * r, r, c);
    int steps = std::max(3, segments_for(r) / 4);
    const Point corners[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    std::vector<Point> points;
    for (int corner = 0; corner < 4; ++corner) {
        float start = -pi / 2 + static_cast<float>(corner) * pi / 2;
        points.assign(1, corners[corner]);
        for (int i = 0; i <= steps; ++i) {
            float a = start + (pi / 2) * static_cast<float>(i) / static_cast<float>(steps);
            points.push_back({corners[corner].x + std::cos(a) * r, corners[corner].y + std::sin(a) * r});
        }
        fill_convex(points, c);
    }
}

void Painter::fill_convex(const std::vector<Point>& points, Color c) {
    if (points.size() < 3 || c.a <= 0) return;
    // Most of the city is boxes and roads square to the screen: as rectangles they skip the
    // software renderer's triangle setup and per-pixel edge tests.
    if (points.size() == 4) {
        const Point &a = points[0], &b = points[1], &p = points[2], &d = points[3];
        bool rows_first = a.y == b.y && b.x == p.x && p.y == d.y && d.x == a.x;
        bool columns_first = a.x == b.x && b.y == p.y && p.x == d.x && d.y == a.y;
        if (rows_first || columns_first) {
            // Edges rounded to whole pixels, so the pixels whose centres lie inside are filled,
            // as the triangles would: neighbouring blocks meet without a gap or an overlap.
            float x0 = std::round(std::min(a.x, p.x)), y0 = std::round(std::min(a.y, p.y));
            return fill_rect(x0, y0, std::round(std::max(a.x, p.x)) - x0, std::round(std::max(a.y, p.y)) - y0, c);
        }
    }
    fill_convex_shaded(points, std::vector<Color>(points.size(), c));
}

void Painter::fill_convex_shaded(const std::vector<Point>& points, const std::vector<Color>& colors) {
    if (points.size() < 3 || colors.size() != points.size()) return;
    vertices_.clear();
    indices_.clear();
    // The renderer turns vertices into whole pixels: huge or broken ones are held within reach.
    auto held = [](float v) { return v != v ? 0.0f : std::clamp(v, -pixel_reach, pixel_reach); };
    for (std::size_t i = 0; i < points.size(); ++i)
        vertices_.push_back(SDL_Vertex{{held(points[i].x), held(points[i].y)}, to_sdl(colors[i]), {0, 0}});
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    // Opaque shapes skip blending: the software renderer fills them several times faster.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    bool opaque = mode == SDL_BLENDMODE_BLEND &&
                  std::all_of(colors.begin(), colors.end(), [](const Color& c) { return c.a >= 1.0f; });
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, mode);
}

void Painter::fill_ellipse(float cx, float cy, float rx, float ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    fill_pie(cx, cy, rx, ry, 0.0f, 1.0f, c);
}

void Painter::fill_pie(float cx, float cy, float rx, float ry, float from, float to, Color c) {
    if (to <= from || c.a <= 0) return;
    int n = std::max(2, to_pixels(static_cast<float>(segments_for(std::max(rx, ry))) * std::min(to - from, 1.0f)));
    std::vector<Point> points;
    bool full = to - from >= 1.0f;
    if (!full) points.push_back({cx, cy});
    for (int i = 0; i <= n; ++i) {
        if (full && i == n) break;
        float turn = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
        float a = turn * 2 * pi - pi / 2;
        points.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    fill_convex(points, c);
}

void Painter::ring(float cx, float cy, float r, float thickness, Color c) {
    int n = segments_for(r);
    std::vector<Point> points;
    for (int i = 0; i <= n; ++i) {
        float a = 2 * pi * static_cast<float>(i) / static_cast<float>(n);
        points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    polyline(points, thickness, c, false);
}

void Painter::line(Point a, Point b, float thickness, Color c) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0f || c.a <= 0) return;
    float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
    fill_convex({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
}

void Painter::polyline(const std::vector<Point>& points, float thickness, Color c, bool closed) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) line(points[i], points[i + 1], thickness, c);
    if (closed && points.size() > 2) line(points.back(), points.front(), thickness, c);
}

void Painter::vertical_gradient(float x, float y, float w, float h, Color top, Color bottom) {
    if (w <= 0 || h <= 0) return;
    // Bands of a few rows, each one flat colour: the eye sees the same gradient, and flat
    // rows fill far faster than shaded triangles.
    constexpr float band = 4.0f;
    for (float row = 0; row < h; row += band) {
        float t = std::min((row + band / 2) / h, 1.0f);
        Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                top.a + (bottom.a - top.a) * t};
        fill_rect(x, y + row, w, std::min(band, h - row), c);
    }
}

}  // namespace sr
