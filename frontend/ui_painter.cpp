/*
 * Draws the canvas objects of the world and finds which of them lies under a window point. Both
 * walks use the same canvas test and the same scaling, so a button that its animation has grown is
 * hit where it is drawn. Rectangles stay in reference coordinates until Letterbox converts them:
 * to the window for drawing, and from the window for a hit test. Drawing also notes whether a
 * resume button is showing, which decides if the key help is laid over the finished UI.
 */
#include "frontend/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"
#include "frontend/input_mapper.h"
#include "frontend/painter.h"
#include "frontend/sprite_icons.h"
#include "frontend/text_painter.h"
#include "frontend/world_painter.h"

namespace sr {

namespace {

// Only the root's name counts, and only its start: a root called "Canvas2" qualifies, while an
// object named "Canvas" further down does not.
bool under_canvas(const GameObject& o) {
    const GameObject* root = &o;
    while (GameObject* p = root->parent().get()) root = p;
    return root->name().rfind("Canvas", 0) == 0;
}

// Scale of the object's UI: its own and its ancestors' (dialogs and buttons grow and shrink
// through their animations), applied about the centre of the rectangle.
UiRect scaled(const GameObject& o, UiRect r) {
    float sx = 1, sy = 1;
    for (const GameObject* p = &o; p; p = p->parent().get()) {
        sx *= p->local_scale().x;
        sy *= p->local_scale().y;
    }
    if (sx == 1 && sy == 1) return r;
    // A 100 x 40 rectangle at (10, 20) with a total scale of 0.5 keeps its centre (60, 40) and
    // becomes 50 x 20 at (35, 30).
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    return UiRect{cx - r.w * sx / 2, cy - r.h * sy / 2, r.w * sx, r.h * sy};
}

// The right and bottom edges are outside, so two rectangles that touch never both claim a point on
// their shared edge.
bool contains(const UiRect& r, float x, float y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Rounds outwards so partly covered pixels stay visible: x 10.4 with width 5.2 becomes 10 to 16.
SDL_Rect to_clip(const SDL_FRect& r) {
    int x0 = to_pixels(std::floor(r.x)), y0 = to_pixels(std::floor(r.y));
    int x1 = to_pixels(std::ceil(r.x + r.w)), y1 = to_pixels(std::ceil(r.y + r.h));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

bool is_resume_method(const std::string& method) { return method == "Resume" || method == "OnResume"; }
bool is_pause_method(const std::string& method) { return method == "Pause" || method == "OnPause"; }

UiPainter::UiPainter(Painter& painter, TextPainter& text, WorldPainter& world)
    : painter_(painter), text_(text), world_(world) {}

// The first component found decides, in the order image, text, minimap; on false the caller's rect
// is left untouched.
bool UiPainter::rect_of(const GameObject& o, UiRect& rect) {
    if (auto* image = o.find_component<ImageImpl>()) {
        rect = scaled(o, image->rect);
        return true;
    }
    if (auto* text = o.find_component<TextImpl>()) {
        rect = scaled(o, text->rect);
        return true;
    }
    if (auto* map = o.find_component<MinimapImpl>()) {
        rect = scaled(o, map->rect);
        return true;
    }
    return false;
}

void UiPainter::draw_image(Engine& engine, const ImageImpl& image, const UiRect& rect, const Letterbox& box,
                           bool pressed, float turn) {
    SDL_FRect r = box.to_window(rect);
    if (r.w <= 0 || r.h <= 0) return;
    Color color = image.color();
    // Darkened before the sprite's tint is multiplied in below, so a held button darkens its icon
    // as well.
    if (pressed) color = shade(color, 0.72f);
    if (color.a <= 0.0f) return;
    float fill = image.fill_amount();
    if (image.fill_method != FillMethod::None && fill <= 0.0f) return;

    SDL_Renderer* renderer = painter_.renderer();
    bool clipped = false;
    // Meters are cut with a clip instead of being narrowed, so round ends and icons keep their
    // shape: a bar 200 wide at 0.25 shows its left 50. The clip is renderer state and has to be
    // lifted at the end, or it would cut whatever is drawn next.
    if (image.fill_method == FillMethod::Horizontal && fill < 1.0f) {
        SDL_Rect clip = to_clip(SDL_FRect{r.x, r.y, r.w * fill, r.h});
        SDL_RenderSetClipRect(renderer, &clip);
        clipped = true;
    } else if (image.fill_method == FillMethod::Vertical && fill < 1.0f) {
        // Vertical meters fill from the bottom up.
        SDL_Rect clip = to_clip(SDL_FRect{r.x, r.y + r.h * (1 - fill), r.w, r.h * fill});
        // With the top at 100, height 80 and fill 0.25, the clip starts at 160 and is 20 high.
        SDL_RenderSetClipRect(renderer, &clip);
        clipped = true;
    }

    bool round = image.shape == ImageShape::Round;
    if (image.fill_method == FillMethod::Radial && fill < 1.0f) {
        // Radial fill: a pie from twelve o'clock, clockwise, cut to the image's outline.
        if (round) {
            painter_.fill_pie(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, 0.0f, fill, color);
        } else {
            SDL_Rect clip = to_clip(r);
            SDL_RenderSetClipRect(renderer, &clip);
            // Half the diagonal lets the pie reach the corners, and the clip trims the rest: a 60
            // x 80 image needs a radius of 50.
            float reach = std::sqrt(r.w * r.w + r.h * r.h) / 2;
            painter_.fill_pie(r.x + r.w / 2, r.y + r.h / 2, reach, reach, 0.0f, fill, color);
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        // A partly filled radial image ends here as a flat pie, without its sprite.
        return;
    }

    bool drawn = false;
    if (image.sprite.valid()) {
        const SpriteAsset& sprite = engine.assets().sprite(image.sprite);
        Color c{sprite.color.r * color.r, sprite.color.g * color.g, sprite.color.b * color.b, sprite.color.a * color.a};
        // An unknown sprite shape leaves drawn false, and the plain shape below stands in for it
        // in the image's own colour.
        drawn = draw_icon(painter_, sprite.shape, r, c, turn);
    }
    if (!drawn) {
        if (round) {
            // Square-ish images become circles, long ones pills, big panels rounded corners.
            float shortest = std::min(r.w, r.h), longest = std::max(r.w, r.h);
            // At scale 1, 100 x 110 gets radius 50 (near a circle), 300 x 60 gets 30 (a pill) and
            // 600 x 400 gets 48.
            float radius = longest <= shortest * 1.2f ? shortest / 2 : std::min(shortest / 2, 48 * box.scale);
            painter_.fill_rounded_rect(r.x, r.y, r.w, r.h, radius, color);
        } else
            painter_.fill_rect(r.x, r.y, r.w, r.h, color);
    }
    if (clipped) SDL_RenderSetClipRect(renderer, nullptr);
}

void UiPainter::draw(Engine& engine, const Letterbox& box) {
    showed_pause_ = false;
    const int scheme = InputMapper::scheme_of(engine);
    engine.world().visit_active([&](GameObject& o) {
        if (!under_canvas(o)) return false;
        if (!InputMapper::shown_in_scheme(InputMapper::control_of(o), scheme)) return false;
        auto* button = o.find_component<Button>();
        bool pressed = button && button->pressed;
        if (button)
            for (const auto& h : button->on_click)
                if (is_resume_method(h.method)) showed_pause_ = true;
        // The on-screen wheel turns with the player's drag, up to a quarter turn each way.
        float turn = InputMapper::control_of(o) == "wheel" ? engine.input().wheel() * 90.0f : 0.0f;
        // Image, minimap, then text, so an object's own caption lies over its picture.
        if (auto* image = o.find_component<ImageImpl>())
            draw_image(engine, *image, scaled(o, image->rect), box, pressed, turn);
        if (auto* map = o.find_component<MinimapImpl>())
            world_.draw_minimap(engine, *map, box.to_window(scaled(o, map->rect)));
        if (auto* text = o.find_component<TextImpl>()) {
            UiRect r = scaled(o, text->rect);
            // Letters follow the animated height: at half scale the text is half as large. The
            // floor of 1 keeps a rectangle without height from dividing by zero.
            float sy = r.h / std::max(text->rect.h, 1.0f);
            text_.draw(text->text(), box.to_window(r), text->size * box.scale * sy, text->color(), text->align);
        }
        return false;
    });
    if (showed_pause_) draw_key_help(box);
}

void UiPainter::draw_key_help(const Letterbox& box) {
    UiRect band{0, 1010, 1920, 60};
    SDL_FRect r = box.to_window(band);
    painter_.fill_rect(r.x, r.y, r.w, r.h, Color{0, 0, 0, 0.55f});
    text_.draw("方向键 / WASD 驾驶    Q / E 或鼠标右键拖动 倾斜    H 喇叭    C 视角    P / Esc 暂停/继续    F11 全屏",
               SDL_FRect{r.x, r.y, r.w, r.h / 2}, 22 * box.scale, Color{1, 1, 1, 1}, TextAlign::Center);
    text_.draw(
        "Arrows / WASD drive    Q / E or right-drag tilt    H horn    C camera    P / Esc pause/resume    F11 full "
        "screen",
        SDL_FRect{r.x, r.y + r.h / 2, r.w, r.h / 2}, 20 * box.scale, Color{0.85f, 0.85f, 0.85f, 1}, TextAlign::Center);
}

GameObject* UiPainter::element_at(Engine& engine, const Letterbox& box, float x, float y) {
    float rx = 0, ry = 0;
    box.to_reference(x, y, rx, ry);
    GameObject* top = nullptr;
    engine.world().visit_active([&](GameObject& o) {
        if (!under_canvas(o)) return false;
        UiRect r;
        // A button on an object without image, text or minimap has no rectangle and cannot be hit.
        if (!rect_of(o, r) || !contains(r, rx, ry)) return false;
        auto* image = o.find_component<ImageImpl>();
        bool visible_image = image && image->color().a > 0.01f;
        // Later objects overwrite earlier ones, which leaves the topmost. Plain text without a
        // button lets the point through to what lies below.
        if (visible_image || o.find_component<Button>()) top = &o;
        return false;
    });
    return top;
}

GameObject* UiPainter::button_at(Engine& engine, const Letterbox& box, float x, float y) {
    // Only the topmost element's ancestors are searched, so a visible image outside any button
    // blocks a button underneath it.
    for (GameObject* o = element_at(engine, box, x, y); o; o = o->parent().get())
        if (o->find_component<Button>()) return o;
    return nullptr;
}

}  // namespace sr
