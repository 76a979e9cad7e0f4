#pragma once
// The small pictures a sprite asset names by its shape ("lock", "star", "pause" ...), drawn
// from flat shapes inside a box in the sprite's colour.
#include <SDL.h>

#include <string_view>
#include <vector>

#include "frontend/painter.h"

namespace sr {

// Draws the picture, turned clockwise by turn_degrees; false (nothing drawn) for a shape the
// window does not know.
bool draw_icon(Painter& painter, std::string_view shape, SDL_FRect box, Color color, float turn_degrees = 0.0f);
// Every shape draw_icon knows, for the README and the content check.
const std::vector<std::string_view>& icon_shapes();

}  // namespace sr
