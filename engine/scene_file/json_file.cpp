#include "engine/scene_file/json_file.h"

#include <fstream>
#include <set>
#include <sstream>

namespace sr {

namespace {

// One open object or array while the text is scanned.
struct Open {
    bool object;
    bool expect_key;
    std::set<std::string> keys;
};

// The text of a string whose opening quote is at text[at]; the index after its closing quote in end.
std::string string_at(std::string_view text, std::size_t at, std::size_t& end) {
    std::size_t i = at + 1;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    end = std::min(i + 1, text.size());
    std::string_view raw = text.substr(at + 1, i - at - 1);
    if (raw.find('\\') == std::string_view::npos) return std::string(raw);
    // Escapes ("\u0041" is "A") are decoded as the parser decodes them, so both spellings meet.
    return nlohmann::json::parse(text.substr(at, end - at)).get<std::string>();
}

// Faults nlohmann's parser lets pass in well-formed JSON: nesting deeper than max_json_depth (every
// walk over a value, copies and comparisons included, recurses once per level) and a key given
// twice in one object (the parser keeps the last and drops the first silently).
bool shape_faults(std::string_view text, const std::string& file, std::vector<SceneFault>& faults) {
    std::vector<Open> open;
    bool clean = true;
    auto at = [&](std::size_t offset) {
        TextPosition pos = position_of(text, offset);
        return "line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column);
    };
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"') {
            std::size_t end = i;
            std::string s = string_at(text, i, end);
            if (!open.empty() && open.back().object && open.back().expect_key) {
                open.back().expect_key = false;
                if (!open.back().keys.insert(s).second) {
                    faults.push_back(
                        {.file = file, .item = at(i), .message = "the key \"" + s + "\" appears twice in one object"});
                    clean = false;
                }
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            if (static_cast<int>(open.size()) == max_json_depth) {
                faults.push_back(
                    {file, "", at(i), "values nest deeper than " + std::to_string(max_json_depth) + " levels"});
                return false;
            }
            open.push_back({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (!open.empty()) open.pop_back();
        } else if (c == ',' && !open.empty() && open.back().object) {
            open.back().expect_key = true;
        }
        ++i;
    }
    return clean;
}

}  // namespace

TextPosition position_of(std::string_view text, std::size_t byte_offset) {
    TextPosition pos;
    std::size_t end = std::min(byte_offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++pos.line;
            pos.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // UTF-8 continuation bytes do not start a character
            ++pos.column;
        }
    }
    return pos;
}

std::optional<nlohmann::json> parse_json_text(std::string_view text, const std::string& file,
                                              std::vector<SceneFault>& faults) {
    try {
        nlohmann::json document = nlohmann::json::parse(text.begin(), text.end());
        if (!shape_faults(text, file, faults)) return std::nullopt;
        return document;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the 1-based offset of the character that broke the parse.
        TextPosition pos = position_of(text, e.byte == 0 ? 0 : e.byte - 1);
        std::string reason = e.what();
        // Keep nlohmann's reason ("syntax error while parsing object - ...") without its own prefix.
        if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
        faults.push_back({.file = file,
                          .item = "line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column),
                          .message = "malformed JSON: " + reason});
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double ("1e400") carries no offset; its text shows where.
        std::string reason = e.what();
        if (auto bracket = reason.find("] "); bracket != std::string::npos) reason = reason.substr(bracket + 2);
        std::string item;
        auto open = reason.find('\''), close = reason.rfind('\'');
        if (open != std::string::npos && close > open) {
            std::size_t at = text.find(reason.substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) {
                TextPosition pos = position_of(text, at);
                item = "line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column);
            }
        }
        faults.push_back({.file = file, .item = item, .message = "malformed JSON: " + reason});
        return std::nullopt;
    }
}

std::optional<nlohmann::json> read_json_file(const std::filesystem::path& path, const std::string& file,
                                             std::vector<SceneFault>& faults) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        faults.push_back({.file = file, .message = "cannot be read"});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_json_text(text.str(), file, faults);
}

std::string json_kind(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

}  // namespace sr
