#pragma once
// Splits UTF-8 text into its characters, for the objective typewriter.
#include <string>
#include <string_view>
#include <vector>

namespace sr {

// One entry per code point, each the code point's bytes. The objective texts all lie in the
// Basic Multilingual Plane, where a code point is one 16-bit character: one typing step each.
// A stray continuation byte stays with the character before it, so no byte is ever lost.
inline std::vector<std::string> utf8_characters(std::string_view text) {
    std::vector<std::string> characters;
    for (char c : text) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
        if (continuation && !characters.empty())
            characters.back() += c;
        else
            characters.emplace_back(1, c);
    }
    return characters;
}

}  // namespace sr
