#pragma once
// SDL events as the window receives them from a player, for the input and replay tests.
#include <SDL.h>

#include <cstdint>

namespace sr::tests {

constexpr std::int64_t frame_ns = 16'666'667;

inline SDL_Event key_event(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    return e;
}

// A press, release or move of the left mouse button at a point of the 1280 x 720 test frame.
inline SDL_Event mouse_event(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    return e;
}

}  // namespace sr::tests
