/*
 * Turns the parsed game_tables.json into the level and vehicle tables and keeps the installed set
 * that the game's lookups read. load_game_tables parses the file, hands the document to
 * read_game_tables, and installs the result only when both steps succeed. Reading goes on past a
 * wrong entry so that one run reports as many faults as it can; the tables are then thrown away as
 * a whole. The lookups at the end turn numbers into list positions, which works because the reader
 * insists that entry i carries the number i + 1.
 */
#include "engine/scene_file/game_tables_file.h"

#include <algorithm>
#include <set>

#include "engine/scene_file/json_file.h"

namespace sr {

using nlohmann::json;

namespace {

// Built on the first call, so code that runs during static initialisation can use it too. Until
// install_game_tables runs it holds a default-constructed GameTables.
GameTables& installed_tables() {
    static GameTables tables;
    return tables;
}

// Reads one entry's keys, each fault naming the entry ("levels[2]") and the key.
class EntryReader {
public:
    EntryReader(const json& entry, std::string file, std::string where, std::vector<SceneFault>& faults)
        : entry_(entry), file_(std::move(file)), where_(std::move(where)), faults_(faults) {}

    // Call this before the readers below: on a non-object, contains() is false for any key, so
    // get() would report each key as missing instead of giving one fault for the entry.
    bool is_object() {
        if (entry_.is_object()) return true;
        fault(where_, "expected an object, not " + json_kind(entry_));
        return false;
    }
    // Keys the entry may carry beyond the ones read here: the generator's own.
    void refuse_unknown(std::initializer_list<const char*> known) {
        for (const auto& item : entry_.items()) {
            const std::string& key = item.key();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                fault(where_ + "." + key, "unknown key");
        }
    }
    const json* get(const char* key) {
        if (entry_.contains(key)) return &entry_[key];
        fault(where_ + "." + key, "missing");
        return nullptr;
    }
    // Returns 0 after a fault. The callers pass 1 as low, so 0 tells them the number was already
    // reported.
    int whole(const char* key, int low, int high) {
        const json* v = get(key);
        if (!v) return 0;
        // The type test comes first, so 3.0 or "3" is refused before any comparison, and the range
        // test keeps get<int> from overflowing.
        if (!v->is_number_integer() || *v < low || *v > high) {
            fault(where_ + "." + key, "expected a whole number from " + std::to_string(low) + " to " +
                                          std::to_string(high) + ", not " + v->dump());
            return 0;
        }
        return v->get<int>();
    }
    std::string text(const char* key) {
        const json* v = get(key);
        if (!v) return {};
        if (!v->is_string() || v->get<std::string>().empty()) {
            fault(where_ + "." + key, "expected a non-empty string, not " + v->dump());
            return {};
        }
        return v->get<std::string>();
    }
    bool flag(const char* key) {
        const json* v = get(key);
        if (!v) return false;
        if (!v->is_boolean()) fault(where_ + "." + key, "expected true or false, not " + v->dump());
        return v->is_boolean() && v->get<bool>();
    }
    void fault(const std::string& item, const std::string& message) { faults_.push_back({file_, "", item, message}); }

private:
    const json& entry_;
    std::string file_;
    std::string where_;
    std::vector<SceneFault>& faults_;
};

// Far more than the game will have; the countdowns and the level screen stay readable below it.
constexpr int max_entries = 99;
constexpr int max_seconds = 3600;

// An absent key, a wrong type, an empty list and one of more than 99 entries get the same fault.
// Null tells the caller to skip the list's own checks.
const json* list_of(const json& doc, const char* key, const std::string& file, std::vector<SceneFault>& faults) {
    if (!doc.contains(key) || !doc[key].is_array() || doc[key].empty() || doc[key].size() > max_entries) {
        faults.push_back({file, "", key, "expected a list of 1 to " + std::to_string(max_entries) + " entries"});
        return nullptr;
    }
    return &doc[key];
}

}  // namespace

std::optional<GameTables> read_game_tables(const json& doc, const std::string& file, std::vector<SceneFault>& faults) {
    // The caller's list may already hold faults of other files, so success is judged by whether
    // the count grew.
    const std::size_t faults_before = faults.size();
    GameTables tables;
    if (!doc.is_object()) {
        faults.push_back({file, "", "", "expected {\"levels\": [...], \"vehicles\": [...]}"});
        return std::nullopt;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "levels" && key != "vehicles") faults.push_back({file, "", key, "unknown key"});

    if (const json* levels = list_of(doc, "levels", file, faults)) {
        for (std::size_t i = 0; i < levels->size(); ++i) {
            EntryReader r((*levels)[i], file, "levels[" + std::to_string(i) + "]", faults);
            if (!r.is_object()) continue;
            // start and countdown are written into the scene by the generator.
            r.refuse_unknown({"number", "start", "countdown", "objective", "objective_en", "stars", "rate_us"});
            LevelInfo level;
            level.number = r.whole("number", 1, max_entries);
            // Numbers follow the order: the store's "LevelNo" and the screens count 1, 2, ...
            if (level.number != 0 && level.number != static_cast<int>(i) + 1)
                r.fault("levels[" + std::to_string(i) + "].number",
                        "expected " + std::to_string(i + 1) + ": levels are numbered 1, 2, ... in order");
            level.objective = r.text("objective");
            level.objective_en = r.text("objective_en");
            level.rate_us = r.flag("rate_us");
            if (const json* stars = r.get("stars")) {
                // Array and length are tested before the elements are indexed. The values must
                // satisfy 0 <= first <= second <= 3600: [30, 60] gives two_stars 30 and
                // three_stars 60, while [60, 30] is a fault.
                if (!stars->is_array() || stars->size() != 2 || !(*stars)[0].is_number_integer() ||
                    !(*stars)[1].is_number_integer() || (*stars)[0] < 0 || (*stars)[0] > (*stars)[1] ||
                    (*stars)[1] > max_seconds)
                    r.fault("levels[" + std::to_string(i) + "].stars",
                            "expected [two-star seconds, three-star seconds], rising, 0 to " +
                                std::to_string(max_seconds) + ", not " + stars->dump());
                else {
                    level.two_stars = (*stars)[0].get<int>();
                    level.three_stars = (*stars)[1].get<int>();
                }
            }
            // Pushed even when a field was wrong: the count comparison at the end discards the
            // tables anyway.
            tables.levels.push_back(level);
        }
    }

    if (const json* vehicles = list_of(doc, "vehicles", file, faults)) {
        std::set<std::string> names;
        for (std::size_t i = 0; i < vehicles->size(); ++i) {
            const std::string where = "vehicles[" + std::to_string(i) + "]";
            EntryReader r((*vehicles)[i], file, where, faults);
            if (!r.is_object()) continue;
            r.refuse_unknown({"number", "name", "label", "caption", "side", "item_color", "body_color"});
            VehicleInfo vehicle;
            vehicle.number = r.whole("number", 1, max_entries);
            if (vehicle.number != 0 && vehicle.number != static_cast<int>(i) + 1)
                r.fault(where + ".number",
                        "expected " + std::to_string(i + 1) + ": vehicles are numbered 1, 2, ... in order");
            vehicle.name = r.text("name");
            // insert().second is false for a repeated name. An empty one was reported by text()
            // and stays out of the set, so two missing names are not called duplicates.
            if (!vehicle.name.empty() && !names.insert(vehicle.name).second)
                r.fault(where + ".name", "\"" + vehicle.name + "\" names an earlier vehicle too");
            vehicle.label = r.text("label");
            r.text("caption");  // the vehicle screen's caption, written into the scene by the generator
            const std::string side = r.text("side");
            if (side == "bus")
                vehicle.side = VehicleSide::Bus;
            else if (!side.empty() && side != "car")
                r.fault(where + ".side", "expected \"bus\" or \"car\", not \"" + side + "\"");
            tables.vehicles.push_back(vehicle);
        }
        // The scene has one bus and one car body set: every bus-or-car branch asks which side.
        const auto buses = std::count_if(tables.vehicles.begin(), tables.vehicles.end(),
                                         [](const VehicleInfo& v) { return v.side == VehicleSide::Bus; });
        // An entry that is not an object was never pushed, so a broken bus entry can cause this
        // fault as well as its own.
        if (buses != 1)
            faults.push_back({file, "", "vehicles",
                              "expected exactly one vehicle on the \"bus\" side, not " + std::to_string(buses)});
    }
    if (faults.size() != faults_before) return std::nullopt;
    return tables;
}

void load_game_tables(const std::filesystem::path& content_dir, const std::string& shown_file,
                      std::vector<SceneFault>& faults) {
    const std::filesystem::path path = content_dir / "game_tables.json";
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as absent.
    if (!std::filesystem::exists(path, ec)) return;
    if (auto doc = read_json_file(path, shown_file, faults))
        if (auto tables = read_game_tables(*doc, shown_file, faults)) install_game_tables(std::move(*tables));
}

// Replaces the whole set in place. References from game_tables() stay valid and show the new
// tables, but pointers from level() and vehicle() point into the old lists and must not be kept
// across this call.
void install_game_tables(GameTables tables) { installed_tables() = std::move(tables); }

const GameTables& game_tables() { return installed_tables(); }

// level(1) is levels[0]; 0, negative numbers and numbers past the count give null, so callers must
// test the result.
const LevelInfo* GameTables::level(int number) const {
    return number >= 1 && number <= level_count() ? &levels[static_cast<std::size_t>(number - 1)] : nullptr;
}

const VehicleInfo* GameTables::vehicle(int number) const {
    return number >= 1 && number <= vehicle_count() ? &vehicles[static_cast<std::size_t>(number - 1)] : nullptr;
}

// read_game_tables lets exactly one bus through, so the first match is the one. 0 means the list
// has no bus; real numbers start at 1.
int GameTables::bus_number() const {
    for (const VehicleInfo& v : vehicles)
        if (v.side == VehicleSide::Bus) return v.number;
    return 0;
}

}  // namespace sr
