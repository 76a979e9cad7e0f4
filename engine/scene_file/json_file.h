#pragma once
// Reading a JSON content file, with malformed text reported by line and column.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_file/scene_fault.h"

namespace sr {

// 1-based line and column (in characters, not bytes) of a byte offset into text.
struct TextPosition {
    int line = 1;
    int column = 1;
};
TextPosition position_of(std::string_view text, std::size_t byte_offset);

// How deep objects and arrays may nest in a content file: far deeper than any real file (a
// scene's deepest object sits a few dozen levels down), shallow enough for every recursive walk.
constexpr int max_json_depth = 256;

// Parses text; on malformed JSON adds one fault naming the line and column and returns nothing.
// So it does for nesting deeper than max_json_depth and for a key given twice in one object.
std::optional<nlohmann::json> parse_json_text(std::string_view text, const std::string& file,
                                              std::vector<SceneFault>& faults);
// Reads and parses a file; an unreadable file is a fault too.
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& path, const std::string& file,
                                             std::vector<SceneFault>& faults);

// A short name for a JSON value's type, for messages: "a string", "an array" ...
std::string json_kind(const nlohmann::json& value);

}  // namespace sr
