#pragma once
// The world, top-down: roads, buildings, zones, route markers, vehicles with their heading,
// children walking, barriers, lights and rain, through the scene's active camera. The same
// drawing serves the window, the offscreen screenshots and the minimap.
#include <SDL.h>

#include <vector>

#include "engine/assets.h"
#include "frontend/world_view.h"

namespace sr {

class Engine;
class GameObject;
class MinimapImpl;
class Painter;
class TextPainter;

class WorldPainter {
public:
    WorldPainter(Painter& painter, TextPainter& text);

    // Draws through the active camera: an internal camera when one is on, else the main
    // camera. False (nothing drawn) when the scene has no active camera (the menus).
    bool draw(Engine& engine, SDL_FRect viewport);
    // The ground around the minimap's target, north up, with the target and the route marker.
    void draw_minimap(Engine& engine, const MinimapImpl& minimap, SDL_FRect rect);
    // How the last main view mapped the ground onto the window.
    const WorldView& view() const { return view_; }

private:
    struct Drawable {
        GameObject* object = nullptr;
        Shape shape = Shape::Box;
        float width = 1, depth = 1;
        Color color{};
        int layer = 0;
        const std::string* label = nullptr;
        const SpriteAsset* sprite = nullptr;
        GameObject* vehicle = nullptr;  // the vehicle this sits in (its roof hides it)
        int order = 0;
    };
    void collect(Engine& engine);
    void draw_drawable(const Drawable& d, float t, bool minimap);
    void draw_vehicle(const Drawable& d, bool inside);
    void draw_person(const Drawable& d, Point centre, float t);
    // A person inside a vehicle seen from above: only the head shows, through the roof's windows.
    void draw_head_through_roof(const Drawable& d, Point centre);
    void draw_marker(const Drawable& d, Point centre, float t);
    void draw_edge_arrows(float t);
    void draw_guide_arrow(Engine& engine, float t);
    void draw_lights_and_weather(Engine& engine, float t);
    std::vector<Point> corners_of(const Drawable& d) const;

    Painter& painter_;
    TextPainter& text_;
    WorldView view_;
    GameObject* inside_vehicle_ = nullptr;  // the vehicle the internal camera shows
    std::vector<Drawable> drawables_;
    std::vector<GameObject*> headlights_;
    bool raining_ = false;
    bool sun_off_ = false;
};

}  // namespace sr
