#pragma once
// What the headless commands share about the files of a run: which files its outputs must
// never name, and the check of the trace events asked for.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/output_file.h"

namespace sr {

// The store in use, the player's own store, the content folder and (when given) the file
// the command reads.
GuardedFiles files_read_by_run(const std::string& store_path, const std::filesystem::path& content_dir,
                               const std::filesystem::path& input = {});

// True when every name is an event the engine writes; otherwise says which is not, to err.
bool known_trace_events(const std::vector<std::string>& names, std::ostream& err, const std::string& command);

// Bounds on the counts and times the command line and scripts accept: well past any real
// session (a billion frames is six months of play), far below where the engine's integer
// nanoseconds and frame counters would overflow.
constexpr long long max_frame_count = 1'000'000'000;
constexpr double max_seconds = 1'000'000;

}  // namespace sr
