#pragma once
// Text on screen through SDL_ttf and the WenQuanYi Micro Hei font, which carries the Chinese
// objectives and labels. Rendered lines are kept as textures while they are still drawn, so
// the typewriter effect costs one new line per letter, not one per frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/math.h"

namespace sr {

enum class TextAlign;

inline constexpr const char* default_font_path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextPainter {
public:
    // An error naming the font file and the package that provides it when it is missing.
    explicit TextPainter(SDL_Renderer* renderer, std::filesystem::path font_path = default_font_path);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws the text inside the box, wrapped at its width (between words, or between
    // characters for Chinese), the block centred vertically. `pixels` is the font height.
    void draw(const std::string& text, SDL_FRect box, float pixels, Color color, TextAlign align);
    // Lines the text breaks into at that width.
    std::vector<std::string> wrap(const std::string& text, float width, int pixels);
    // Width in pixels of one line.
    int width_of(const std::string& line, int pixels);

    // Drops textures not drawn since the last call (once per frame).
    void end_frame();

private:
    TTF_Font* font(int pixels);
    struct Line {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool used = true;
    };
    Line& line(const std::string& text, int pixels, Color color);

    SDL_Renderer* renderer_;
    std::filesystem::path font_path_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, std::uint32_t>, Line> lines_;
    struct Wrapped {
        std::vector<std::string> lines;
        bool used = true;
    };
    // Wrapping measures text many times over; a text keeps its lines while it is drawn.
    std::map<std::tuple<std::string, int, int>, Wrapped> wrapped_;
};

}  // namespace sr
