// schoolrun autoplay: the game played by its own driver, headless; prints a table.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/autoplay/autoplay.h"
#include "app/commands.h"
#include "app/content_dir.h"
#include "platform/game_tables.h"

namespace sr {

// Only registers the options; the work happens in the callback, which CLI11 runs once the command
// line has been parsed.
void add_autoplay_command(CLI::App& app) {
    struct Texts {
        std::string levels;  // empty: every level of the game tables
        std::string vehicle = "bus";
        std::string content;
    };
    // CLI11 keeps references to the option fields and calls back after this function has returned,
    // so both structs are shared and the callback's copies of the pointers keep them alive.
    auto options = std::make_shared<autoplay::Options>();
    auto texts = std::make_shared<Texts>();
    CLI::App* cmd = app.add_subcommand("autoplay", "the game played by its own driver, headless; prints a table");
    cmd->add_option("--levels", texts->levels, "the levels to play, in order: 1-8, 3 or 2-5 (default: every level)");
    cmd->add_option("--vehicle", texts->vehicle, "bus, car (the first taxi) or a vehicle number of the game tables")
        ->capture_default_str();
    cmd->add_option("--sky", options->sky, "the sky: 1 or 2")->check(CLI::Range(1, 2))->capture_default_str();
    cmd->add_option("--weather", options->weather, "the weather: 1 dry or 2 rain")
        ->check(CLI::Range(1, 2))
        ->capture_default_str();
    cmd->add_option("--store", options->store, "the progress store file (default: a fresh one in memory)");
    cmd->add_option("--trace", options->trace, "write the trace to this file");
    cmd->add_option("--seed", options->seed, "vary the driver's pace (0: its usual pace)")->capture_default_str();
    cmd->add_option("--content", texts->content, "the content folder (default: the game's)");
    cmd->add_option("--record", options->record_dir, "write a PNG of the screen every --record-every frames into DIR");
    cmd->add_option("--record-every", options->record_every, "frames between two pictures of --record")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->callback([options, texts] {
        options->content = texts->content.empty() ? default_content_dir() : std::filesystem::path(texts->content);
        // The levels and vehicles there are are the content's.
        const GameTables& tables = load_game_tables_or_fail(options->content, "autoplay");
        // An empty --levels is spelt out as a range and goes through the same parser as typed
        // text: with 8 levels it becomes "1-8".
        const std::string levels = texts->levels.empty() ? "1-" + std::to_string(tables.level_count()) : texts->levels;
        // Fills first_level and last_level in the options that run() reads below; a text it
        // refuses ends the command with exit code 2, before anything is played.
        if (!autoplay::parse_levels(levels, options->first_level, options->last_level)) {
            std::cerr << "autoplay: --levels " << levels << ": expected a level 1.." << tables.level_count()
                      << " or a range like 2-5\n";
            throw CLI::RuntimeError(2);
        }
        // 0 stands for a text that names no vehicle, so vehicle numbers start at 1.
        options->vehicle = autoplay::parse_vehicle(texts->vehicle);
        if (options->vehicle == 0) {
            std::cerr << "autoplay: --vehicle " << texts->vehicle << ": expected bus, car or 1.."
                      << tables.vehicle_count() << "\n";
            throw CLI::RuntimeError(2);
        }
        int code = autoplay::run(*options, std::cout, std::cerr);
        // The exit code travels as an exception through CLI11's parse; a run that returns 0 just
        // falls off the end.
        if (code != 0) throw CLI::RuntimeError(code);
    });
}

}  // namespace sr
