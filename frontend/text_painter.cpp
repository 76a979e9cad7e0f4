/*
 * Turns UTF-8 text into textures through SDL_ttf and copies them into boxes on the renderer. A
 * draw looks up the wrapped lines for its text, width and size, then one texture per non-empty
 * line, so text that stays on screen is neither measured nor rendered again. Fonts are opened on
 * the first use of a size and kept until the destructor. Entries in both text caches carry a used
 * flag that drawing sets and end_frame clears, so end_frame belongs after all of a frame's draws.
 */
#include "frontend/text_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/components.h"
#include "frontend/painter.h"
#include "frontend/window_error.h"

namespace sr {

namespace {

// Red lands in the top byte and alpha in the lowest: opaque red (1, 0, 0, 1) packs to 0xFF0000FF.
// Colours that round to the same bytes share one cached line.
std::uint32_t pack(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Length in bytes of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t utf8_length(unsigned char lead) {
    // Tested from the highest range down: 0xE4, which starts many Chinese characters, fails 0xF0
    // and passes 0xE0, giving 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Splits text into pieces that may end a line: a word with its following space, or a single
// wide character (Chinese needs no spaces to break).
std::vector<std::string> break_points(const std::string& text) {
    std::vector<std::string> pieces;
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // A sequence cut off by the end of the text is shortened to the bytes that are left.
        std::size_t n = std::min(utf8_length(lead), text.size() - i);
        std::string ch = text.substr(i, n);
        i += n;
        // The word gathered so far is closed first to keep the order: "ab 中c" gives "ab ", "中" and
        // "c". Two-byte letters such as é stay inside their word.
        if (n >= 3) {
            if (!word.empty()) pieces.push_back(std::move(word)), word.clear();
            pieces.push_back(ch);
        } else {
            word += ch;
            if (ch == " ") pieces.push_back(std::move(word)), word.clear();
        }
    }
    if (!word.empty()) pieces.push_back(word);
    return pieces;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::filesystem::path font_path)
    : renderer_(renderer), font_path_(std::move(font_path)) {
    std::error_code ec;
    // With an error code the check returns false instead of throwing, so a path that cannot be
    // examined also ends in a WindowError.
    if (!std::filesystem::is_regular_file(font_path_, ec))
        throw WindowError("the font " + font_path_.string() +
                          " is missing; install the package fonts-wqy-microhei (bash scripts/install-deps.sh)");
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw WindowError(std::string("SDL_ttf: ") + TTF_GetError());
    font(32);  // opened once now, so a damaged font file fails here and not mid-game
}

// Textures die with their renderer, so this object must be destroyed before the renderer is, and
// before SDL_ttf is shut down.
TextPainter::~TextPainter() {
    for (auto& [key, l] : lines_) SDL_DestroyTexture(l.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextPainter::font(int pixels) {
    // Requests of 400 and 1000 share one font. As fonts stay open, the clamp also bounds how many
    // the map can hold.
    pixels = std::clamp(pixels, 4, 400);
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_path_.c_str(), pixels);
    if (!f) throw WindowError("cannot open the font " + font_path_.string() + ": " + TTF_GetError());
    fonts_.emplace(pixels, f);
    return f;
}

int TextPainter::width_of(const std::string& text, int pixels) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font(pixels), text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::vector<std::string> TextPainter::wrap(const std::string& text, float width, int pixels) {
    std::vector<std::string> lines;
    std::string paragraph;
    auto flush_paragraph = [&](const std::string& para) {
        std::string current;
        for (const auto& piece : break_points(para)) {
            std::string candidate = current + piece;
            // Trailing spaces do not count against the width.
            std::string measured = candidate;
            while (!measured.empty() && measured.back() == ' ') measured.pop_back();
            // Lines are filled greedily: with room for five equal letters, "aaa bb cc" gives "aaa"
            // and "bb cc". An empty line takes any piece, so a word wider than the box is not
            // split but runs over on its own line.
            if (!current.empty() && static_cast<float>(width_of(measured, pixels)) > width) {
                while (!current.empty() && current.back() == ' ') current.pop_back();
                lines.push_back(current);
                current = piece;
            } else {
                current = candidate;
            }
        }
        while (!current.empty() && current.back() == ' ') current.pop_back();
        // Pushed even when empty, so blank lines keep their height: "a\n\nb" gives three lines,
        // and an empty text gives one.
        lines.push_back(current);
    };
    for (char c : text) {
        if (c == '\n') {
            flush_paragraph(paragraph);
            paragraph.clear();
        } else {
            paragraph += c;
        }
    }
    flush_paragraph(paragraph);
    return lines;
}

TextPainter::Line& TextPainter::line(const std::string& text, int pixels, Color color) {
    // Alpha is applied when drawing, so a blinking text reuses its lines.
    auto key = std::make_tuple(text, pixels, pack(Color{color.r, color.g, color.b, 1.0f}));
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.used = true;
        return it->second;
    }
    Line l;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SDL_Color fg{byte(color.r), byte(color.g), byte(color.b), 255};
    // When rendering fails the entry is stored with a null texture; draw skips it, and it is not
    // tried again while it stays cached.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font(pixels), text.c_str(), fg)) {
        l.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        l.w = surface->w;
        l.h = surface->h;
        SDL_FreeSurface(surface);
        if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    }
    return lines_.emplace(key, l).first->second;
}

void TextPainter::draw(const std::string& text, SDL_FRect box, float pixels_f, Color color, TextAlign align) {
    if (text.empty() || color.a <= 0.0f) return;
    // Past a few screens high a letter shows nothing more, and the font would be made at that size.
    int pixels = std::clamp(to_pixels(std::round(pixels_f)), 4, 4096);
    // The width is keyed in whole pixels, so a box that changes by a fraction of a pixel can keep
    // its line breaks.
    auto key = std::make_tuple(text, to_pixels(box.w), pixels);
    auto found = wrapped_.find(key);
    if (found == wrapped_.end())
        found = wrapped_.emplace(key, Wrapped{.lines = wrap(text, box.w, pixels), .used = true}).first;
    found->second.used = true;
    const auto& lines = found->second.lines;
    int line_height = TTF_FontLineSkip(font(pixels));
    float block = static_cast<float>(line_height) * static_cast<float>(lines.size());
    // Three lines of 20 in a box 100 high start 20 below its top; a block taller than the box runs
    // over both edges equally.
    float y = box.y + (box.h - block) / 2;
    for (const auto& text_line : lines) {
        if (!text_line.empty()) {
            Line& l = line(text_line, pixels, color);
            if (l.texture) {
                float x = box.x;
                if (align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(l.w)) / 2;
                if (align == TextAlign::Right) x = box.x + box.w - static_cast<float>(l.w);
                // Set before each copy, because the same texture may serve draws with different
                // alpha.
                SDL_SetTextureAlphaMod(l.texture,
                                       static_cast<Uint8>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255.0f)));
                SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(l.w), static_cast<float>(l.h)};
                SDL_RenderCopyF(renderer_, l.texture, nullptr, &dst);
            }
        }
        y += static_cast<float>(line_height);
    }
}

void TextPainter::end_frame() {
    for (auto it = wrapped_.begin(); it != wrapped_.end();) {
        if (!it->second.used) {
            it = wrapped_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (!it->second.used) {
            // The map entry holds a bare pointer, so the texture has to go before the entry does.
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace sr
