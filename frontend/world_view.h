#pragma once
// How the ground plane maps onto a rectangle of the window: a centre point, metres across,
// and the world direction that points to the right of the screen. North is up unless a view
// turns (the internal camera lays the vehicle along the screen).
#include <SDL.h>

#include <cmath>

#include "frontend/painter.h"

namespace sr {

struct WorldView {
    SDL_FRect viewport{0, 0, 1, 1};
    float centre_x = 0.0f, centre_z = 0.0f;
    float pixels_per_metre = 1.0f;
    float cos_turn = 1.0f, sin_turn = 0.0f;  // world rotated by this angle before drawing

    static WorldView north_up(SDL_FRect viewport, float cx, float cz, float metres_across) {
        WorldView v;
        v.viewport = viewport;
        v.centre_x = cx;
        v.centre_z = cz;
        v.pixels_per_metre = viewport.w / std::max(metres_across, 0.01f);
        return v;
    }
    // Turns the view so that the world direction (dx, dz) points to the right of the screen.
    void face_right(float dx, float dz) {
        float a = -std::atan2(dz, dx);
        cos_turn = std::cos(a);
        sin_turn = std::sin(a);
    }

    Point to_screen(float x, float z) const {
        float dx = x - centre_x, dz = z - centre_z;
        float u = dx * cos_turn - dz * sin_turn;
        float v = dx * sin_turn + dz * cos_turn;
        return {viewport.x + viewport.w / 2 + u * pixels_per_metre, viewport.y + viewport.h / 2 - v * pixels_per_metre};
    }
    bool on_screen(Point p, float margin = 0.0f) const {
        return p.x >= viewport.x - margin && p.x <= viewport.x + viewport.w + margin && p.y >= viewport.y - margin &&
               p.y <= viewport.y + viewport.h + margin;
    }
};

}  // namespace sr
