#pragma once
// content/game_tables.json into the GameTables the logic reads (platform/game_tables.h).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene_file/scene_fault.h"
#include "platform/game_tables.h"

namespace sr {

// The tables of a parsed file, or nothing with a fault for each entry or field that is wrong
// (named by the file and "levels[2].stars" and the like): a bad table is never half-read.
std::optional<GameTables> read_game_tables(const nlohmann::json& doc, const std::string& file,
                                           std::vector<SceneFault>& faults);

// Reads <content_dir>/game_tables.json and, when it has no faults, makes it the tables the game
// reads. A folder without the file leaves the tables as they are (test folders hold scenes only).
void load_game_tables(const std::filesystem::path& content_dir, const std::string& shown_file,
                      std::vector<SceneFault>& faults);

// Makes these the tables the game reads (the content loader, and tests with a table of their own).
void install_game_tables(GameTables tables);

}  // namespace sr
