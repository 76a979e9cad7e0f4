#pragma once
// The UI of a scene: every active object under a root named "Canvas...", in scene order
// (later ones on top), laid out in the 1920 x 1080 reference screen. Images with their fill
// amounts, tints and sprites, texts, buttons darkened while held, and the minimap.
#include <SDL.h>

#include <string>

#include "frontend/letterbox.h"
#include "platform/ref.h"

namespace sr {

class Engine;
class GameObject;
class Painter;
class TextPainter;
class WorldPainter;
class ImageImpl;

class UiPainter {
public:
    UiPainter(Painter& painter, TextPainter& text, WorldPainter& world);

    void draw(Engine& engine, const Letterbox& box);

    // The object of the topmost UI element under a window point (an image that is not fully
    // transparent, or anything carrying a button), or null. Clicks go to it or to the first
    // of its ancestors with a button, as a tap on a button's icon reaches the button.
    static GameObject* element_at(Engine& engine, const Letterbox& box, float x, float y);
    // The object carrying the button a tap at the point reaches, or null.
    static GameObject* button_at(Engine& engine, const Letterbox& box, float x, float y);
    // The reference rectangle an object's UI occupies, scaled as its animations scale it;
    // false when it has no image, text or minimap.
    static bool rect_of(const GameObject& object, UiRect& rect);

private:
    void draw_image(Engine& engine, const ImageImpl& image, const UiRect& rect, const Letterbox& box, bool pressed,
                    float turn);
    void draw_key_help(const Letterbox& box);

    Painter& painter_;
    TextPainter& text_;
    WorldPainter& world_;
    bool showed_pause_ = false;  // a dialog with a resume button (the pause dialog) is showing
};

// Whether a handler method is the pause dialog's resume, and the pause button's pause.
bool is_resume_method(const std::string& method);
bool is_pause_method(const std::string& method);

}  // namespace sr
