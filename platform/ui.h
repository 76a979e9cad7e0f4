#pragma once
// On-screen UI components the game logic reads and writes.
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace sr {

// A sprite asset by name (a picture the window draws).
struct Sprite {
    int id = -1;
    bool valid() const { return id >= 0; }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

class Image : public Component {
public:
    // The fraction drawn filled. Every write is clamped to 0..1 (a 32-bit float); traced as
    // "fill" when the value changes.
    float fill_amount() const { return fill_; }
    void set_fill_amount(float fill);
    Color color() const { return color_; }
    void set_color(Color color);  // traced as "color"

protected:
    float fill_ = 1.0f;
    Color color_{};
};

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text);  // traced as "text" when it changes
    Color color() const { return color_; }
    void set_color(Color color);  // traced as "color"

protected:
    std::string text_;
    Color color_{};
};

}  // namespace sr
