#pragma once
// The game's levels and vehicles as content/game_tables.json lists them: the one home of how
// many there are and what each one is. The engine reads the file with the content; the logic
// only reads the tables, so a level or a vehicle is added by data, not by code.
#include <string>
#include <vector>

namespace sr {

struct LevelInfo {
    int number = 0;            // 1, 2, ... in order
    std::string objective;     // typed out in the level's message box
    std::string objective_en;  // the English line under it
    int two_stars = 0;         // seconds left on the countdown that earn a second star
    int three_stars = 0;       // ... and a third
    bool rate_us = false;      // completing it offers the rate-us dialog
};

enum class VehicleSide { Car, Bus };

struct VehicleInfo {
    int number = 0;     // the "CarNo" that chooses it: 1, 2, ... in order
    std::string name;   // its item on the vehicle screen, and a car's body object
    std::string label;  // short name in messages and tables: "taxi 1", "bus"
    VehicleSide side = VehicleSide::Car;
};

struct GameTables {
    std::vector<LevelInfo> levels;
    std::vector<VehicleInfo> vehicles;

    int level_count() const { return static_cast<int>(levels.size()); }
    int vehicle_count() const { return static_cast<int>(vehicles.size()); }
    // The level or vehicle of a number, or null when there is none of that number.
    const LevelInfo* level(int number) const;
    const VehicleInfo* vehicle(int number) const;
    // The number of the one vehicle on the bus side, 0 when the table has none.
    int bus_number() const;
};

// The tables the engine read with the content; empty before any content is read.
const GameTables& game_tables();

}  // namespace sr
