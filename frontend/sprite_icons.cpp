/*
 * Draws small named pictures from a few flat shapes each. A name is looked up in one table of
 * drawing functions, and the function found gets a Unit, which carries the painter, the colour and
 * the mapping from unit coordinates to pixels, turn included. Shapes are painted in order, later
 * ones over earlier ones, so details such as windows and keyholes must follow the body they sit
 * on. The same table supplies the list of known names.
 */
#include "frontend/sprite_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/math.h"

namespace sr {

namespace {

// Every icon is drawn in a unit square (0..1, y down), mapped into the box's centred square.
// A turned icon (the steering wheel) turns every point about the square's centre.
struct Unit {
    // A reference: a Unit is good only while the painter lives, and draw_icon makes one per call.
    Painter& p;
    float x0, y0, s;
    Color c;
    float cos_a = 1.0f, sin_a = 0.0f;
    // Turns about (0.5, 0.5), then scales and shifts. With y down, a positive angle turns
    // clockwise: at 90 degrees the right edge's middle (1, 0.5) lands at the bottom, (0.5, 1).
    Point at(float u, float v) const {
        float du = u - 0.5f, dv = v - 0.5f;
        return {x0 + (0.5f + du * cos_a - dv * sin_a) * s, y0 + (0.5f + du * sin_a + dv * cos_a) * s};
    }
    void rect(float u, float v, float w, float h, Color col) const {
        // Filled as a polygon because the painter's own rectangle cannot be turned.
        p.fill_convex({at(u, v), at(u + w, v), at(u + w, v + h), at(u, v + h)}, col);
    }
    void round_rect(float u, float v, float w, float h, float r, Color col) const {
        // The painter's rounded rectangle is axis-aligned, so a turned icon gets square corners
        // instead.
        if (sin_a != 0.0f) return rect(u, v, w, h, col);
        p.fill_rounded_rect(x0 + u * s, y0 + v * s, w * s, h * s, r * s, col);
    }
    void circle(float u, float v, float r, Color col) const {
        // Only the centre needs turning; the radius is just scaled.
        Point q = at(u, v);
        p.fill_circle(q.x, q.y, r * s, col);
    }
    void ring(float u, float v, float r, float t, Color col) const {
        Point q = at(u, v);
        p.ring(q.x, q.y, r * s, t * s, col);
    }
    // The points must outline a convex shape in order, as the painter fills them as a fan.
    void poly(std::initializer_list<Point> uv, Color col) const {
        std::vector<Point> pts;
        for (auto q : uv) pts.push_back(at(q.x, q.y));
        p.fill_convex(pts, col);
    }
    void line(float u1, float v1, float u2, float v2, float t, Color col) const {
        p.line(at(u1, v1), at(u2, v2), t * s, col);
    }
};

// Details take a darker tone of the icon's own colour, so they follow whatever tint the caller
// picks.
Color dark(Color c) { return shade(c, 0.55f); }

void lock(const Unit& u) {
    u.ring(0.5f, 0.38f, 0.2f, 0.08f, u.c);
    u.round_rect(0.22f, 0.42f, 0.56f, 0.46f, 0.06f, u.c);
    u.circle(0.5f, 0.6f, 0.06f, dark(u.c));
    u.rect(0.475f, 0.6f, 0.05f, 0.14f, dark(u.c));
}

// Ten corners, 36 degrees apart from the top, alternate between the tips at radius 0.48 and the
// notches at 0.2. The centre sits at 0.53 because a star reaches less far down than up: the top
// tip is at 0.05, the lower ones at about 0.92.
void star(const Unit& u) {
    std::vector<Point> outer;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 == 0 ? 0.48f : 0.2f;
        float a = -pi / 2 + static_cast<float>(i) * pi / 5;
        outer.push_back(u.at(0.5f + std::cos(a) * r, 0.53f + std::sin(a) * r));
    }
    // A star is not convex: fill it as five points around a pentagon.
    std::vector<Point> inner;
    for (int i = 1; i < 10; i += 2) inner.push_back(outer[static_cast<std::size_t>(i)]);
    u.p.fill_convex(inner, u.c);
    for (int i = 0; i < 10; i += 2) {
        // Each tip is a triangle with the notches on either side. Adding 9 modulo 10 steps back by
        // one with wrapping, so tip 0 uses corners 9 and 1; the last tip is 8, so i + 1 needs no
        // wrap.
        auto prev = outer[static_cast<std::size_t>((i + 9) % 10)];
        auto next = outer[static_cast<std::size_t>(i + 1)];
        u.p.fill_convex({prev, outer[static_cast<std::size_t>(i)], next}, u.c);
    }
}

void arrow(const Unit& u, float angle) {
    // An arrow pointing right, turned by angle.
    auto rot = [&](float x, float y) {
        float dx = x - 0.5f, dy = y - 0.5f;
        // This turn happens in unit coordinates, before the icon's own, so the two add up. At pi /
        // 2 the tip (0.88, 0.5) moves to (0.5, 0.88), pointing down.
        return Point{0.5f + dx * std::cos(angle) - dy * std::sin(angle),
                     0.5f + dx * std::sin(angle) + dy * std::cos(angle)};
    };
    auto a = rot(0.15f, 0.4f), b = rot(0.55f, 0.4f), c = rot(0.55f, 0.6f), d = rot(0.15f, 0.6f);
    u.poly({a, b, c, d}, u.c);
    // The head starts at 0.5 while the shaft runs to 0.55; the overlap leaves no seam between
    // them.
    auto e = rot(0.5f, 0.15f), f = rot(0.88f, 0.5f), g = rot(0.5f, 0.85f);
    u.poly({e, f, g}, u.c);
}

void wheel(const Unit& u) {
    u.ring(0.5f, 0.5f, 0.4f, 0.1f, u.c);
    u.circle(0.5f, 0.5f, 0.1f, u.c);
    // The spokes are what shows the turn, since the rim and hub look the same at every angle.
    u.line(0.12f, 0.5f, 0.88f, 0.5f, 0.08f, u.c);
    u.line(0.5f, 0.5f, 0.5f, 0.9f, 0.08f, u.c);
}

void gear_like_sun(const Unit& u) {
    u.circle(0.5f, 0.5f, 0.22f, u.c);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * pi / 4;
        // Eight rays, 45 degrees apart, run from radius 0.3 to 0.45, leaving a gap around the disc
        // of radius 0.22.
        u.line(0.5f + std::cos(a) * 0.3f, 0.5f + std::sin(a) * 0.3f, 0.5f + std::cos(a) * 0.45f,
               0.5f + std::sin(a) * 0.45f, 0.07f, u.c);
    }
}

void cloud(const Unit& u, Color col) {
    u.circle(0.35f, 0.5f, 0.17f, col);
    u.circle(0.55f, 0.4f, 0.22f, col);
    u.circle(0.72f, 0.52f, 0.15f, col);
    // Flattens the base: it spans the centres of the outer puffs, 0.35 to 0.72, and ends at 0.67,
    // exactly where both of those puffs reach lowest.
    u.rect(0.35f, 0.5f, 0.37f, 0.17f, col);
}

void vehicle_side(const Unit& u, bool bus) {
    if (bus) {
        u.round_rect(0.06f, 0.28f, 0.88f, 0.44f, 0.06f, u.c);
        // Windows start at 0.12, 0.31, 0.5 and 0.69; the last ends at 0.83, inside the body's
        // right edge at 0.94.
        for (int i = 0; i < 4; ++i) u.rect(0.12f + 0.19f * static_cast<float>(i), 0.34f, 0.14f, 0.14f, dark(u.c));
    } else {
        u.round_rect(0.08f, 0.45f, 0.84f, 0.25f, 0.08f, u.c);
        // The cabin reaches down to 0.46, just into the body that starts at 0.45, so no line shows
        // between them.
        u.poly({{0.25f, 0.46f}, {0.35f, 0.28f}, {0.65f, 0.28f}, {0.78f, 0.46f}}, u.c);
        u.poly({{0.33f, 0.45f}, {0.4f, 0.33f}, {0.62f, 0.33f}, {0.7f, 0.45f}}, dark(u.c));
    }
    // Tyres stay near black whatever the tint, but take its alpha so that they fade with the rest
    // of the icon.
    u.circle(0.28f, 0.72f, 0.09f, Color{0.1f, 0.1f, 0.1f, u.c.a});
    u.circle(0.72f, 0.72f, 0.09f, Color{0.1f, 0.1f, 0.1f, u.c.a});
}

const std::map<std::string_view, std::function<void(const Unit&)>>& icons() {
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program; a key made from a temporary string would dangle.
    static const std::map<std::string_view, std::function<void(const Unit&)>> table = {
        {"lock", lock},
        {"star", star},
        {"pause",
         [](const Unit& u) {
             u.round_rect(0.25f, 0.2f, 0.18f, 0.6f, 0.04f, u.c);
             u.round_rect(0.57f, 0.2f, 0.18f, 0.6f, 0.04f, u.c);
         }},
        {"play",
         [](const Unit& u) {
             u.poly({{0.28f, 0.18f}, {0.82f, 0.5f}, {0.28f, 0.82f}}, u.c);
         }},
        {"arrow_right", [](const Unit& u) { arrow(u, 0.0f); }},
        {"arrow_down", [](const Unit& u) { arrow(u, pi / 2); }},
        {"arrow_left", [](const Unit& u) { arrow(u, pi); }},
        {"arrow_up", [](const Unit& u) { arrow(u, -pi / 2); }},
        {"back", [](const Unit& u) { arrow(u, pi); }},
        {"arrows",
         [](const Unit& u) {
             u.poly({{0.05f, 0.5f}, {0.4f, 0.22f}, {0.4f, 0.78f}}, u.c);
             u.poly({{0.95f, 0.5f}, {0.6f, 0.22f}, {0.6f, 0.78f}}, u.c);
         }},
        {"next",
         [](const Unit& u) {
             u.poly({{0.15f, 0.2f}, {0.5f, 0.5f}, {0.15f, 0.8f}}, u.c);
             u.poly({{0.5f, 0.2f}, {0.85f, 0.5f}, {0.5f, 0.8f}}, u.c);
         }},
        {"restart",
         [](const Unit& u) {
             u.ring(0.5f, 0.52f, 0.3f, 0.1f, u.c);
             // The arrowhead is centred on the rim's top, at 0.52 - 0.3 = 0.22, and points right,
             // which makes the ring read as a clockwise turn.
             u.poly({{0.5f, 0.05f}, {0.72f, 0.22f}, {0.5f, 0.38f}}, u.c);
         }},
        {"home",
         [](const Unit& u) {
             u.poly({{0.5f, 0.12f}, {0.9f, 0.5f}, {0.1f, 0.5f}}, u.c);
             // The walls start at 0.48, under the roof's edge at 0.5, and the door ends level with
             // them at 0.88.
             u.rect(0.22f, 0.48f, 0.56f, 0.4f, u.c);
             u.rect(0.43f, 0.62f, 0.14f, 0.26f, dark(u.c));
         }},
        {"close",
         [](const Unit& u) {
             u.line(0.22f, 0.22f, 0.78f, 0.78f, 0.13f, u.c);
             u.line(0.78f, 0.22f, 0.22f, 0.78f, 0.13f, u.c);
         }},
        {"check",
         [](const Unit& u) {
             u.line(0.18f, 0.52f, 0.42f, 0.76f, 0.13f, u.c);
             u.line(0.42f, 0.76f, 0.84f, 0.26f, 0.13f, u.c);
         }},
        {"wheel", wheel},
        {"tilt",
         [](const Unit& u) {
             u.poly({{0.3f, 0.18f}, {0.62f, 0.1f}, {0.72f, 0.82f}, {0.4f, 0.9f}}, u.c);
             u.poly({{0.36f, 0.24f}, {0.6f, 0.18f}, {0.67f, 0.74f}, {0.43f, 0.8f}}, dark(u.c));
         }},
        {"horn",
         [](const Unit& u) {
             u.poly({{0.15f, 0.4f}, {0.35f, 0.4f}, {0.35f, 0.6f}, {0.15f, 0.6f}}, u.c);
             u.poly({{0.35f, 0.4f}, {0.75f, 0.15f}, {0.75f, 0.85f}, {0.35f, 0.6f}}, u.c);
             u.line(0.82f, 0.35f, 0.9f, 0.3f, 0.05f, u.c);
             u.line(0.82f, 0.65f, 0.9f, 0.7f, 0.05f, u.c);
         }},
        {"sound",
         [](const Unit& u) {
             u.poly({{0.12f, 0.38f}, {0.3f, 0.38f}, {0.3f, 0.62f}, {0.12f, 0.62f}}, u.c);
             u.poly({{0.3f, 0.38f}, {0.55f, 0.15f}, {0.55f, 0.85f}, {0.3f, 0.62f}}, u.c);
             // A whole ring around the cone's mouth; its left part falls on the cone of the same
             // colour, so the right part reads as a sound wave.
             u.ring(0.55f, 0.5f, 0.28f, 0.05f, with_alpha(u.c, 0.7f));
         }},
        {"pedal",
         [](const Unit& u) {
             u.round_rect(0.25f, 0.1f, 0.5f, 0.8f, 0.1f, u.c);
             for (int i = 0; i < 4; ++i) u.rect(0.32f, 0.2f + 0.16f * static_cast<float>(i), 0.36f, 0.07f, dark(u.c));
         }},
        {"brake",
         [](const Unit& u) {
             u.round_rect(0.15f, 0.3f, 0.7f, 0.5f, 0.1f, u.c);
             for (int i = 0; i < 3; ++i) u.rect(0.22f + 0.2f * static_cast<float>(i), 0.38f, 0.15f, 0.34f, dark(u.c));
         }},
        {"fuel",
         [](const Unit& u) {
             u.round_rect(0.2f, 0.15f, 0.42f, 0.72f, 0.05f, u.c);
             u.rect(0.27f, 0.22f, 0.28f, 0.18f, dark(u.c));
             u.line(0.62f, 0.35f, 0.8f, 0.45f, 0.06f, u.c);
             u.line(0.8f, 0.45f, 0.8f, 0.75f, 0.06f, u.c);
         }},
        {"sun", gear_like_sun},
        {"moon",
         [](const Unit& u) {
             u.circle(0.5f, 0.5f, 0.35f, u.c);
             // The crescent comes from painting over the disc, not from cutting it, so it relies
             // on a background near this dark blue.
             u.circle(0.64f, 0.4f, 0.3f, Color{0.1f, 0.12f, 0.25f, u.c.a});
         }},
        {"cloud", [](const Unit& u) { cloud(u, u.c); }},
        {"rain",
         [](const Unit& u) {
             cloud(u, u.c);
             for (int i = 0; i < 3; ++i) {
                 float x = 0.35f + 0.15f * static_cast<float>(i);
                 // Drops start at 0.75, below the cloud's base at 0.67, and slant left by 0.06;
                 // they keep their own blue but fade with the icon's alpha.
                 u.line(x, 0.75f, x - 0.06f, 0.92f, 0.05f, Color{0.4f, 0.6f, 1.0f, u.c.a});
             }
         }},
        {"bus", [](const Unit& u) { vehicle_side(u, true); }},
        {"car", [](const Unit& u) { vehicle_side(u, false); }},
        {"video",
         [](const Unit& u) {
             u.round_rect(0.1f, 0.25f, 0.58f, 0.5f, 0.06f, u.c);
             u.poly({{0.68f, 0.5f}, {0.9f, 0.3f}, {0.9f, 0.7f}}, u.c);
         }},
        {"exit",
         [](const Unit& u) {
             u.ring(0.5f, 0.55f, 0.32f, 0.09f, u.c);
             u.rect(0.44f, 0.08f, 0.12f, 0.45f, u.c);
         }},
        {"heart",
         [](const Unit& u) {
             u.circle(0.35f, 0.4f, 0.18f, u.c);
             u.circle(0.65f, 0.4f, 0.18f, u.c);
             // The triangle starts at 0.47, above the point near 0.5 where the two circles cross,
             // so no hole is left in the middle.
             u.poly({{0.18f, 0.47f}, {0.82f, 0.47f}, {0.5f, 0.85f}}, u.c);
         }},
        {"circle", [](const Unit& u) { u.circle(0.5f, 0.5f, 0.48f, u.c); }},
        {"gift",
         [](const Unit& u) {
             u.rect(0.15f, 0.35f, 0.7f, 0.55f, u.c);
             u.rect(0.45f, 0.35f, 0.1f, 0.55f, dark(u.c));
             // The bows rest on the lid: 0.25 + 0.1 is the box's top edge, 0.35.
             u.ring(0.38f, 0.25f, 0.1f, 0.05f, u.c);
             u.ring(0.62f, 0.25f, 0.1f, 0.05f, u.c);
         }},
        {"info",
         [](const Unit& u) {
             u.ring(0.5f, 0.5f, 0.42f, 0.07f, u.c);
             u.circle(0.5f, 0.3f, 0.06f, u.c);
             u.rect(0.45f, 0.42f, 0.1f, 0.32f, u.c);
         }},
    };
    return table;
}

}  // namespace

// Returns false and draws nothing for an unknown name, so the caller can choose something else.
bool draw_icon(Painter& painter, std::string_view shape, SDL_FRect box, Color color, float turn_degrees) {
    auto it = icons().find(shape);
    if (it == icons().end()) return false;
    // The icon keeps its proportions in the largest centred square: a 200 by 100 box at the origin
    // gives a side of 100 starting at x = 50.
    float s = std::min(box.w, box.h);
    float a = deg_to_rad_stepwise(turn_degrees);
    Unit u{.p = painter,
           .x0 = box.x + (box.w - s) / 2,
           .y0 = box.y + (box.h - s) / 2,
           .s = s,
           .c = color,
           .cos_a = std::cos(a),
           .sin_a = std::sin(a)};
    it->second(u);
    return true;
}

// Names come in the map's sorted order, collected once from the drawing table, so a new entry
// there appears here without further work.
const std::vector<std::string_view>& icon_shapes() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const auto& [name, draw] : icons()) v.push_back(name);
        return v;
    }();
    return names;
}

}  // namespace sr
