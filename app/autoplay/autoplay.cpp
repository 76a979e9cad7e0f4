/*
 * Turns level and vehicle texts into table numbers, then plays a range of levels on one engine and
 * reports the outcome as text and an exit code. run prepares the trace and the picture folder and
 * returns 2 when either cannot be used; play_levels then builds the engine, loads the content and
 * alternates between the menus and the level driver. The results vector belongs to run and is
 * filled level by level, so finished levels can still be printed when a later one throws.
 */
#include "app/autoplay/autoplay.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/autoplay/menu_player.h"
#include "app/register_game.h"
#include "app/run_files.h"
#include "app/script/script_runner.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "platform/game_tables.h"
#include "platform/timing.h"

namespace sr::autoplay {

namespace {

// The driver's pace for a seed: 1 for seed 0, else between 0.9 and 1.1.
float pace_for(unsigned seed) {
    if (seed == 0) return 1.0f;
    // The multiplication wraps, which is defined for unsigned, and the shift folds high bits into
    // the low ones. The remainder is 0 to 20, giving steps of 0.01: seed 1 leaves 9, so the pace
    // is 0.99, and the same seed gives the same pace in each run.
    unsigned x = seed * 2654435761u;
    x ^= x >> 15;
    return 0.9f + static_cast<float>(x % 21u) / 100.0f;
}

std::string format_row(const LevelResult& r) {
    char line[160];
    // The field widths match the heading in table(); change both together. A longer row is cut to
    // the buffer, not written past it.
    std::snprintf(line, sizeof line, "%-5d  %-10s  %-10s  %7.1f s  %7lld  %9.3f  %s", r.level,
                  vehicle_name(r.vehicle).c_str(), r.result.c_str(), static_cast<double>(r.game_time),
                  static_cast<long long>(r.frames), static_cast<double>(r.fuel), r.time_left.c_str());
    return line;
}

// Leaves the end dialog of a level for the main menu.
void back_to_menu(Session& session) {
    // These are object paths in the scenes, so the two spellings of the last folder are both
    // needed as they stand. The first active button is clicked without waiting; play_to_level does
    // the waiting for the main menu.
    for (const char* button : {"Canvas/CompleteDialog/MainMenu", "Canvas/FailDialog/MainMenu",
                               "Canvas/GameDialogs/LevelFail/Home", "Canvas/GameDialogs/LeveFail/Home"}) {
        if (session.active(button)) {
            session.click(button);
            return;
        }
    }
    throw AutoplayError("in \"" + session.scene() + "\": no way back to the main menu");
}

}  // namespace

bool parse_levels(const std::string& text, int& first, int& last) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    // The extra character catches trailing text: "2-5" converts three items, while "2-5x" converts
    // four and is refused. A single "3" converts one item here and goes on to the second pattern,
    // which refuses "3x" in the same way.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra) == 3 && dash == '-') {
    } else if (std::sscanf(text.c_str(), "%d%c", &a, &extra) == 1) {
        b = a;
    } else {
        return false;
    }
    // first and last are written only after this check, so a refused text leaves the caller's
    // values alone.
    if (a < 1 || b > game_tables().level_count() || a > b) return false;
    first = a;
    last = b;
    return true;
}

int parse_vehicle(const std::string& text) {
    const GameTables& tables = game_tables();
    if (text == "bus") return tables.bus_number();
    if (text == "car") {
        for (const VehicleInfo& v : tables.vehicles)
            if (v.side == VehicleSide::Car) return v.number;
        return 0;
    }
    // A plain number, as the vehicle screen counts: no sign, no leading zero.
    if (text.empty() || text.size() > 2 || text[0] == '0') return 0;
    // Two digits at most reach this loop, so the number cannot overflow: "12" becomes 1, then 12.
    // The table decides whether such a vehicle exists.
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return tables.vehicle(number) ? number : 0;
}

std::string vehicle_name(int vehicle) {
    const VehicleInfo* v = game_tables().vehicle(vehicle);
    return v ? v->label : "none";
}

std::string table(const std::vector<LevelResult>& results) {
    std::ostringstream t;
    t << "level  vehicle     result      game time   frames  fuel left  time left\n";
    for (const LevelResult& r : results) t << format_row(r) << "\n";
    return t.str();
}

namespace {
// The levels played on a fresh engine; the results so far in results, the exit code returned.
int play_levels(const Options& options, const EngineOptions& engine_options, const GuardedFiles& guarded,
                std::vector<LevelResult>& results, std::ostream& out, std::ostream& err);
}  // namespace

int run(const Options& options, std::ostream& out, std::ostream& err) {
    register_game_behaviours(BehaviourRegistry::instance());
    // Neither the trace nor the pictures may land on the progress or the content.
    GuardedFiles guarded = files_read_by_run(options.store, options.content);
    // The engine options hold a bare pointer to this file's stream, so the file must outlive the
    // engine that play_levels creates.
    std::unique_ptr<OutputFile> trace_file;
    EngineOptions engine_options;
    engine_options.store_path = options.store;
    engine_options.ads = AdPolicy::Watch;
    if (!options.trace.empty()) {
        try {
            // The guard comes before the file is made, and an OutputError from either step ends
            // the run before any level is played.
            guarded.check(options.trace);
            trace_file = std::make_unique<OutputFile>(options.trace);
        } catch (const OutputError& e) {
            err << "autoplay: --trace " << e.what() << "\n";
            return 2;
        }
        engine_options.trace = &trace_file->stream();
    }
    std::vector<LevelResult> results;
    if (!options.record_dir.empty()) {
        // The frame observer calls the hook without testing it, so its absence has to be caught
        // here.
        if (!screenshot_hook()) {
            err << "autoplay: --record needs the window's renderer, which this build does not have\n";
            return 1;
        }
        // Only the folder itself is made: a mistyped path must not grow folders anywhere.
        std::error_code made;
        std::filesystem::create_directory(options.record_dir, made);
        if (made) {
            // A bare folder name has an empty parent path; "." stands in for it, so that the hint
            // about a missing parent is not printed wrongly.
            err << "autoplay: --record " << options.record_dir.string() << ": " << made.message()
                << (std::filesystem::exists(options.record_dir.parent_path().empty() ? "."
                                                                                     : options.record_dir.parent_path())
                        ? ""
                        : " (its parent folder does not exist; --record makes only the last folder)")
                << "\n";
            return 2;
        }
        if (!std::filesystem::is_directory(options.record_dir)) {
            err << "autoplay: --record " << options.record_dir.string() << ": is not a folder\n";
            return 2;
        }
    }
    int code = play_levels(options, engine_options, guarded, results, out, err);
    bool trace_failed = false;
    if (trace_file) {
        try {
            // The engine is local to play_levels and is gone by now. The trace is committed even
            // when levels failed, since a failed run has one too.
            trace_file->commit();
        } catch (const OutputError& e) {
            err << "autoplay: the trace " << e.what() << "\n";
            trace_failed = true;
        }
    }
    // Flushing first makes a failed write of buffered text show in the stream state tested next.
    out.flush();
    if (!out) {
        err << "autoplay: the standard output could not be written in full (a full disk or a closed pipe)\n";
        return 1;
    }
    // A trace that could not be committed turns a successful run into exit code 1.
    return trace_failed ? 1 : code;
}

namespace {
int play_levels(const Options& options, const EngineOptions& engine_options, const GuardedFiles& guarded,
                std::vector<LevelResult>& results, std::ostream& out, std::ostream& err) {
    try {
        Engine engine(engine_options);
        if (!options.record_dir.empty()) {
            engine.set_frame_observer([&options, &guarded](Engine& e) {
                // record_every must not be 0. With 60, pictures are taken at frames 60, 120, 180
                // and so on.
                if (e.frame() % options.record_every != 0) return;
                char name[32];
                // Zero padding keeps the files in frame order when sorted by name, up to seven
                // digits. The buffer holds even the longest 64-bit frame number.
                std::snprintf(name, sizeof name, "frame_%07lld.png", static_cast<long long>(e.frame()));
                guarded.check(options.record_dir / name);
                screenshot_hook()(e, (options.record_dir / name).string());
            });
        }
        std::vector<SceneFault> faults;
        auto library = load_content(engine, options.content, faults);
        if (!faults.empty()) {
            err << describe_faults(faults) << "\n";
            return 1;
        }
        // A scene missing on the way would only show as a screen that never came.
        for (const char* scene :
             {"Main_Menu", "Loading", "LevelSelection", "CarSelect", "SkySelect", "WeatherSelect", "GamePlay"}) {
            if (engine.has_scene(scene)) continue;
            err << "autoplay: the content has no scene \"" << scene << "\" (no "
                << (options.content / "scenes" / (std::string(scene) + ".json")).string()
                << " and no alias of that name), which the game opens on the way to a level\n";
            return 1;
        }
        // The level player keeps references to the roads and the session, so both are declared
        // before it and outlive it.
        RoadGraph roads = RoadGraph::load(options.content / "roads.json");
        Session session(engine);
        MenuPlayer menus(session);
        LevelPlayer player(session, roads, pace_for(options.seed));
        engine.open_scene("Main_Menu");
        for (int level = options.first_level; level <= options.last_level; ++level) {
            // The Next button is used only straight after a completed preceding level. For levels
            // 1 to 3, completing 1 leads to 2 through Next; if 2 then fails, 3 is reached through
            // the main menu.
            bool follows = !results.empty() && results.back().completed && results.back().level == level - 1;
            if (follows) {
                session.click("Canvas/CompleteDialog/Next");
                // play() waits for a scene with the same name as the one being left, so a frame
                // passes first to let the click act.
                session.frames(1);
            } else {
                if (!results.empty()) back_to_menu(session);
                menus.play_to_level(
                    {.level = level, .vehicle = options.vehicle, .sky = options.sky, .weather = options.weather});
            }
            LevelResult r = player.play(level, options.vehicle);
            char line[200];
            std::snprintf(line, sizeof line,
                          "level %d (%s): %s after %.1f s of game time, %lld frames, fuel %.3f, time left %s", level,
                          vehicle_name(options.vehicle).c_str(), r.result.c_str(), static_cast<double>(r.game_time),
                          static_cast<long long>(r.frames), static_cast<double>(r.fuel), r.time_left.c_str());
            // std::endl flushes, so each progress line appears as soon as its level ends.
            out << line << std::endl;
            results.push_back(r);
        }
        out << "\n" << table(results);
        if (menus.videos_watched() > 0) out << "videos watched to unlock: " << menus.videos_watched() << "\n";
    } catch (const std::exception& e) {
        if (!results.empty()) out << "\n" << table(results);
        err << "autoplay: " << e.what() << "\n";
        return 1;
    }
    // A stream that failed during play keeps its error state, so one test here covers all earlier
    // trace writes.
    if (engine_options.trace && !*engine_options.trace) {
        err << "autoplay: the trace " << options.trace << " could not be written in full\n";
        return 1;
    }
    for (const LevelResult& r : results)
        if (!r.completed) return 1;
    return 0;
}
}  // namespace

}  // namespace sr::autoplay
