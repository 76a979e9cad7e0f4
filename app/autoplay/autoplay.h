#pragma once
// schoolrun autoplay: the game played headless by its own driver, from the main menu through
// the selection screens into each level, with a progress line per level and a table at the end.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/autoplay/level_player.h"

namespace sr::autoplay {

struct Options {
    // Levels and vehicles are numbered as in the game tables (parse_levels, parse_vehicle).
    int first_level = 1;
    int last_level = 1;
    int vehicle = 1;
    int sky = 1;
    int weather = 1;
    std::string store = ":memory:";
    std::string trace;  // a file for the trace; empty: none
    unsigned seed = 0;  // 0: the driver's usual pace; others vary it a little
    std::filesystem::path content;
    std::filesystem::path record_dir;  // a PNG of every record_every-th frame goes here; empty: none
    int record_every = 60;
};

// "1-8", "3" or "2-5" into the first and last level; false when it is not such a range of
// the game tables' levels.
bool parse_levels(const std::string& text, int& first, int& last);
// "bus", "car" (the first car-side vehicle) or a vehicle number of the game tables; 0 when it
// is none of these.
int parse_vehicle(const std::string& text);
// The vehicle's short name from the game tables, for the results table.
std::string vehicle_name(int vehicle);

// Plays the levels; writes progress lines and the final table to `out`, reasons to `err`.
// Returns 0 when every level was completed, 1 otherwise.
int run(const Options& options, std::ostream& out, std::ostream& err);

// The table of results, as run prints it.
std::string table(const std::vector<LevelResult>& results);

}  // namespace sr::autoplay
