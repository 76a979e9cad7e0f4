#include "app/content_dir.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/scene_file/game_tables_file.h"

namespace sr {

namespace fs = std::filesystem;

namespace {

bool is_folder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// True when `inner` is `outer` or lies somewhere below it.
bool lies_within(const fs::path& inner, const fs::path& outer) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

[[noreturn]] void report_not_found(const std::vector<std::string>& looked) {
    std::cerr << "schoolrun: no content folder found; looked in:\n";
    for (const auto& place : looked) std::cerr << "  " << place << "\n";
    std::cerr << "set SCHOOLRUN_CONTENT to the game's content folder, or install the game again\n";
    throw CLI::RuntimeError(1);
}

}  // namespace

fs::path default_content_dir() {
    if (const char* env = std::getenv("SCHOOLRUN_CONTENT"); env && *env) {
        if (is_folder(env)) return env;
        report_not_found({"$SCHOOLRUN_CONTENT: " + std::string(env) + ": no such folder"});
    }
    std::vector<std::string> looked = {"$SCHOOLRUN_CONTENT: not set"};

    std::error_code ec;
    fs::path executable = fs::canonical("/proc/self/exe", ec);
    if (ec) {
        looked.push_back("beside the executable: its own path cannot be read (/proc/self/exe: " + ec.message() + ")");
    } else {
        fs::path installed = (executable.parent_path() / SCHOOLRUN_INSTALLED_CONTENT).lexically_normal();
        if (is_folder(installed)) return installed;
        looked.push_back(installed.string() + ": no such folder (the content installed with " + executable.string() +
                         ")");
    }

    // The source tree only serves the programs of its own build: an installed or copied
    // executable must not come to depend on a checkout that happens to still be there.
    fs::path source_content = SCHOOLRUN_SOURCE_CONTENT;
    fs::path build_dir = fs::weakly_canonical(SCHOOLRUN_BUILD_DIR, ec);
    if (executable.empty() || ec || !lies_within(executable, build_dir)) {
        looked.push_back(source_content.string() + ": not used, the program does not run from its build folder " +
                         std::string(SCHOOLRUN_BUILD_DIR));
    } else if (is_folder(source_content)) {
        return source_content;
    } else {
        looked.push_back(source_content.string() + ": no such folder (the source tree the program was built from)");
    }
    report_not_found(looked);
}

const GameTables& load_game_tables_or_fail(const fs::path& content_dir, const char* command) {
    std::vector<SceneFault> faults;
    const fs::path file = content_dir / "game_tables.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) faults.push_back({file.string(), "", "", "no game tables here"});
    load_game_tables(content_dir, file.string(), faults);
    if (!faults.empty()) {
        std::cerr << command << ": " << describe_faults(faults) << "\n";
        throw CLI::RuntimeError(1);
    }
    return game_tables();
}

}  // namespace sr
