#pragma once
// The UI's fixed 1920 x 1080 reference screen, scaled to the window and centred with bars
// on the long sides, so that every layout looks as authored at any window size.
#include <SDL.h>

#include <algorithm>

#include "engine/components.h"

namespace sr {

inline constexpr float reference_width = 1920.0f;
inline constexpr float reference_height = 1080.0f;

struct Letterbox {
    float scale = 1.0f;
    float x = 0.0f, y = 0.0f;  // top-left of the reference screen in window pixels

    static Letterbox fit(int window_w, int window_h) {
        Letterbox box;
        box.scale =
            std::min(static_cast<float>(window_w) / reference_width, static_cast<float>(window_h) / reference_height);
        box.x = (static_cast<float>(window_w) - reference_width * box.scale) / 2;
        box.y = (static_cast<float>(window_h) - reference_height * box.scale) / 2;
        return box;
    }
    SDL_FRect to_window(const UiRect& r) const {
        return SDL_FRect{x + r.x * scale, y + r.y * scale, r.w * scale, r.h * scale};
    }
    SDL_FRect screen() const { return SDL_FRect{x, y, reference_width * scale, reference_height * scale}; }
    // A window pixel in reference coordinates.
    void to_reference(float wx, float wy, float& rx, float& ry) const {
        rx = (wx - x) / scale;
        ry = (wy - y) / scale;
    }
};

}  // namespace sr
