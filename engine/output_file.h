#pragma once
// Files a run writes (traces, pictures, recordings, scripts), written so that nothing the user
// keeps is lost to them: the bytes go to a temporary file beside the target, every write is
// checked, and the target is replaced by a rename only once the whole file is on disk. A
// target that exists and is no regular file (a terminal, /dev/null, a pipe) is written in
// place, still checked. And an output may never be a file the run reads or keeps: the store
// in use and its side files, the player's own store, the script, the content folder.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

// A write that failed or an output that is not allowed: the message names the file and why.
class OutputError : public std::runtime_error {
public:
    explicit OutputError(const std::string& what) : std::runtime_error(what) {}
};

// The files and folders a run reads or keeps, which none of its outputs may name.
class GuardedFiles {
public:
    // A file the run reads or keeps, with what it is for messages ("the progress store").
    void add_file(const std::filesystem::path& file, std::string what);
    // A progress store: the file, its journal and its lock file (nothing for ":memory:").
    void add_store(const std::string& store_path, std::string what);
    // A folder whose every file the run reads.
    void add_folder(const std::filesystem::path& folder, std::string what);
    // Throws OutputError when the output is one of them or lies inside a guarded folder.
    void check(const std::filesystem::path& output) const;

private:
    struct Entry {
        std::filesystem::path path;  // weakly canonical
        std::string what;
        bool folder;
    };
    std::vector<Entry> entries_;
};

class OutputFile {
public:
    // Opens a temporary file beside target (or the target itself when it is a device or a pipe).
    // Throws OutputError naming the target when it cannot.
    explicit OutputFile(std::filesystem::path target);
    // Without commit the temporary file is removed and the target stays as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& stream() { return out_; }
    const std::filesystem::path& target() const { return target_; }
    // Flushes, syncs and closes, then renames the file into place. Throws OutputError when any
    // of it failed (the target then stays as it was).
    void commit();

    // Writes a whole file at once, the same way.
    static void write(const std::filesystem::path& target, std::string_view bytes);

private:
    std::filesystem::path target_;
    std::filesystem::path written_;  // the temporary file, or the target when written in place
    bool in_place_ = false;
    bool done_ = false;
    std::ofstream out_;
};

}  // namespace sr
