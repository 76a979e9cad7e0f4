// schoolrun store [show|set|reset]: look at or change the saved progress.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/content_dir.h"
#include "engine/store/progress_store.h"
#include "menus/store_keys.h"
#include "platform/game_tables.h"
#include "scene_helpers/own_keys.h"

namespace sr {
namespace {

// The keys the game reads and writes; anything else is most likely a typo.
bool is_game_key(const std::string& key) {
    // An exact match, so a difference in case makes a key unknown.
    return std::any_of(store_key::all.begin(), store_key::all.end(), [&](std::string_view k) { return key == k; });
}

// Our own keys beside the game's: the settings, the first-run hint and the best results.
std::vector<std::string> own_store_keys() {
    std::vector<std::string> keys(own_keys::settings.begin(), own_keys::settings.end());
    keys.emplace_back(own_keys::hints_seen);
    // Levels are counted from the loaded game tables, so these must be loaded before this is
    // called. With 8 levels the loop adds 16 keys, two for each level.
    for (int level = 1; level <= game_tables().level_count(); ++level) {
        keys.push_back(own_keys::best_time_left(level));
        keys.push_back(own_keys::best_fuel_left(level));
    }
    return keys;
}

bool is_own_key(const std::string& key) {
    // Built anew on each call, so it follows the tables now loaded; the list is short enough for
    // that to cost little.
    auto keys = own_store_keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void add_store_command(CLI::App& app) {
    struct Options {
        std::string action = "show";
        std::string key;
        std::string value;
        std::string store;
        std::string content;
        bool yes = false;
        bool any_key = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* store = app.add_subcommand("store", "look at or change the saved progress");
    store->add_option("action", options->action, "show (default), set KEY VALUE, or reset")
        ->check(CLI::IsMember({"show", "set", "reset"}));
    store->add_option("key", options->key, "set: the key");
    store->add_option("value", options->value, "set: the whole number to store");
    // The option itself is kept because the text alone cannot tell a missing --store from one
    // given as an empty string; the first means the player's store, the second is an error.
    CLI::Option* store_option = store->add_option("--store", options->store, "the store file (default: the player's)");
    store->add_option("--content", options->content,
                      "the content folder whose levels name the best results (default: the game's)");
    store->add_flag("--yes", options->yes, "reset without asking");
    store->add_flag("--any-key", options->any_key, "set: allow a key the game does not use");
    store->callback([options, store_option] {
        // The best-result keys are one pair per level of the game tables.
        load_game_tables_or_fail(
            options->content.empty() ? default_content_dir() : std::filesystem::path(options->content), "store");
        std::string path = options->store;
        if (store_option->count() > 0 && path.empty()) {
            std::cerr << "store: --store needs a file name (or :memory:)\n";
            throw CLI::RuntimeError(2);
        }
        if (store_option->count() == 0) {
            // The default path is worked out only when no --store was given, so a machine where it
            // cannot be found can still use the command with an explicit path.
            try {
                path = ProgressStore::default_path().string();
            } catch (const StoreError& e) {
                std::cerr << e.what() << "; give --store PATH\n";
                throw CLI::RuntimeError(1);
            }
        }
        const std::string& action = options->action;
        // Stray words are refused instead of ignored, so that "store reset KEY" does not empty the
        // whole store when one key was meant.
        if (action != "set" && (!options->key.empty() || !options->value.empty())) {
            std::cerr << "store " << action << " takes no key or value\n";
            throw CLI::RuntimeError(2);
        }
        std::int32_t value = 0;
        if (action == "set") {
            // A value given as an empty string counts as missing too.
            if (options->key.empty() || options->value.empty()) {
                std::cerr << "usage: schoolrun store set KEY VALUE\n";
                throw CLI::RuntimeError(2);
            }
            // A mistyped key would be stored without complaint and never read by the game, so
            // unknown names need --any-key.
            if (!options->any_key && !is_game_key(options->key) && !is_own_key(options->key)) {
                std::cerr << "\"" << options->key << "\" is not one of the game's keys (";
                for (auto k : store_key::all) std::cerr << (k == store_key::all[0] ? "" : " ") << k;
                std::cerr << ") nor a setting (";
                for (auto k : own_keys::settings) std::cerr << (k == own_keys::settings[0] ? "" : " ") << k;
                std::cerr << " " << own_keys::hints_seen << ") nor a best result (BestTimeLeftN BestFuelLeftN, N 1 to "
                          << game_tables().level_count() << "); give --any-key to write it anyway\n";
                throw CLI::RuntimeError(2);
            }
            const std::string& text = options->value;
            // from_chars skips no spaces and takes no plus sign. It stops at the first character
            // that is not part of the number: "12x" yields 12 with the end before the x, so the
            // end is compared as well. "3000000000" is above 2147483647 and comes back as an
            // error. All this happens before the store is opened.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size()) {
                std::cerr << "\"" << text << "\" is not a 32-bit whole number\n";
                throw CLI::RuntimeError(2);
            }
        }
        // Looking never writes: a missing or empty file is not made into a store by show.
        std::error_code ec;
        // The file size is asked for only once the path is known to be a regular file. A store in
        // memory has no file to look for and goes on to be opened.
        if (action == "show" && path != ":memory:" && !path.empty() &&
            (!std::filesystem::exists(path, ec) ||
             (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0))) {
            std::cout << "store: " << path << "\n"
                      << (std::filesystem::exists(path, ec) ? "(an empty file, not a store yet: no progress saved)\n"
                                                            : "(no progress saved yet)\n");
            // Having no progress yet is a normal answer, so the exit code is 0.
            return;
        }
        try {
            ProgressStore progress;
            // For set and reset this may be the first use of the path, as the test for a missing
            // file above covers show alone.
            progress.open(path);
            if (action == "show") {
                std::cout << "store: " << path << "\n";
                auto entries = progress.entries();
                if (entries.empty()) std::cout << "(empty)\n";
                // The game's progress first, then our settings and records, then anything else.
                auto section = [&](const char* heading, auto belongs) {
                    // The heading waits for the first matching entry, so a section with nothing in
                    // it leaves no trace in the output. The predicate is a template parameter
                    // because both plain functions and a lambda are passed.
                    bool any = false;
                    for (const auto& [key, v] : entries) {
                        if (!belongs(key)) continue;
                        if (!any) std::cout << heading << "\n";
                        any = true;
                        std::cout << "  " << key << " = " << v << "\n";
                    }
                };
                section("progress:", is_game_key);
                section("settings and best results:", is_own_key);
                // The negation of the two tests above, so every entry appears in some section,
                // even one written with --any-key.
                section("other keys:", [](const std::string& k) { return !is_game_key(k) && !is_own_key(k); });
            } else if (action == "set") {
                progress.set(options->key, value);
                std::cout << options->key << " = " << value << " (" << path << ")\n";
            } else {
                if (!options->yes) {
                    std::cout << "Empty the store at " << path << "? [y/N] " << std::flush;
                    std::string answer;
                    // At the end of input the answer stays empty and counts as no, so a script
                    // without --yes cannot empty the store by accident.
                    std::getline(std::cin, answer);
                    // Only these three spellings agree; "Yes" or "YES" leaves the store alone.
                    // Declining is not a failure and exits with 0.
                    if (answer != "y" && answer != "Y" && answer != "yes") {
                        std::cout << "left as it was\n";
                        return;
                    }
                }
                progress.reset();
                std::cout << "emptied " << path << "\n";
            }
        } catch (const StoreError& e) {
            std::cerr << e.what() << "\n";
            // Failures to open, read or write the store give 1, while mistakes in the arguments
            // give 2.
            throw CLI::RuntimeError(1);
        }
    });
}

}  // namespace sr
