#include "app/run_files.h"

#include <ostream>

#include "engine/store/progress_store.h"
#include "engine/trace.h"

namespace sr {

GuardedFiles files_read_by_run(const std::string& store_path, const std::filesystem::path& content_dir,
                               const std::filesystem::path& input) {
    GuardedFiles guarded;
    guarded.add_store(store_path, "the progress store in use");
    try {
        guarded.add_store(ProgressStore::default_path().string(), "the player's progress store");
    } catch (const StoreError&) {
        // No home folder: there is no player's store to protect.
    }
    guarded.add_folder(content_dir, "the game's content folder");
    if (!input.empty() && input != "-") guarded.add_file(input, "the file this command reads");
    return guarded;
}

bool known_trace_events(const std::vector<std::string>& names, std::ostream& err, const std::string& command) {
    for (const auto& name : names) {
        if (is_trace_event(name)) continue;
        err << command << ": --events: \"" << name << "\" is not a trace event (";
        bool first = true;
        for (auto known : trace_event_names()) {
            err << (first ? "" : " ") << known;
            first = false;
        }
        err << ")\n";
        return false;
    }
    return true;
}

}  // namespace sr
