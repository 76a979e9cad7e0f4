#pragma once
// The progress store: integers under string keys in one SQLite table, kept between runs.
//
// A file store is checked before anything is written to it: a file that is not one of our
// stores (another program's file, another SQLite database) or is damaged is refused with a
// StoreError naming the path and the reason, and left exactly as it was. While it is open the
// store holds an exclusive lock (flock on "<path>.lock"), so a second running copy of the game
// is refused with a clear error instead of sharing the file. Every write is committed with
// synchronous=FULL in WAL mode before set returns: a crash or kill afterwards loses nothing.
// ":memory:" keeps everything in memory and nothing on disk.
//
// ProgressStore does not trace; the platform's store_set_int traces "store" (key, value).
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sr {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

class ProgressStore {
public:
    // An empty store in memory.
    ProgressStore();
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Closes the current store and opens the one at path (":memory:" for a fresh one in
    // memory); a missing file is created with its folders. Throws StoreError; after a failure
    // the store is closed and get/set throw until a successful open.
    void open(const std::string& path);
    void close();
    bool is_open() const { return db_ != nullptr; }
    // The path given to open (":memory:" for an in-memory store).
    const std::string& path() const { return path_; }

    // 0 when the key was never written.
    std::int32_t get(std::string_view key) const;
    // Replaces the value; durable when it returns.
    void set(std::string_view key, std::int32_t value);
    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, std::int32_t>> entries() const;
    // Removes every key (durably).
    void reset();

    // $XDG_DATA_HOME/schoolrun/progress.db, or ~/.local/share/schoolrun/progress.db.
    static std::filesystem::path default_path();

private:
    void open_file(const std::string& path);
    void check_open() const;
    void exec(const char* sql) const;
    [[noreturn]] void fail(const std::string& why) const;

    void prepare_statements();

    sqlite3* db_ = nullptr;
    // Prepared once per open: reads and writes are frequent enough to keep them cheap.
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    int lock_fd_ = -1;
    std::string lock_made_;  // the lock file this open created, removed again if the open fails
    std::string path_;
};

}  // namespace sr
