/*
 * Keeps 32-bit integers under text keys in an SQLite database, in memory or in a file that one
 * running copy holds at a time. open() drops the previous store, and for a file open_file takes
 * the lock, checks the contents and only then sets the journal and creates a missing table.
 * prepare_statements then readies the two statements that get and set reuse. When a step throws,
 * open() undoes the rest and passes the error on, leaving the store closed. Reading and writing go
 * through check_open first.
 */
#include "engine/store/progress_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/store/progress_store.h"

namespace sr {

namespace {

// Marks a SQLite file as one of our stores ("SchR"), and the layout of its table.
constexpr int application_id = 0x53636852;
// Written to the file as user_version. open_file refuses every other number, so raising this shuts
// out existing stores unless a conversion is added there.
constexpr int schema_version = 1;

// Owns one prepared statement for a scope and finalizes it on the way out, also when an exception
// passes. Copies are barred because two owners would finalize the same handle.
class Statement {
public:
    // The destructor does not run when this throws, but nothing leaks: a failed prepare leaves
    // stmt_ null.
    Statement(sqlite3* db, const char* sql, const std::string& path) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError("progress store " + path + ": " + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A stored value as the game's 32-bit integer; anything else is bad input, named by key.
std::int32_t read_value(sqlite3_stmt* stmt, int column, const std::string& path) {
    // SQLite types values rather than columns, so a column declared INTEGER can still hold text,
    // and its integers have 64 bits. Hence both tests: 2147483648 has the right type but is one
    // past the maximum, and would turn negative if simply cast.
    sqlite3_int64 v = sqlite3_column_int64(stmt, column);
    if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        // The message takes the key from column 0, so a query whose rows come here must select the
        // key first.
        const unsigned char* key = sqlite3_column_text(stmt, 0);
        const unsigned char* text = sqlite3_column_text(stmt, column);
        throw StoreError("progress store " + path + ": key \"" + (key ? reinterpret_cast<const char*>(key) : "") +
                         "\" holds \"" + (text ? reinterpret_cast<const char*>(text) : "") +
                         "\", not a 32-bit integer");
    }
    return static_cast<std::int32_t>(v);
}

// A stored key as text; a crafted file may hold NULL or bytes where a key belongs.
std::string read_key(sqlite3_stmt* stmt, const std::string& path) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT)
        throw StoreError("progress store " + path + " is damaged (a key that is not text); it was left as it is");
    const unsigned char* key = sqlite3_column_text(stmt, 0);
    if (!key) throw StoreError("progress store " + path + ": out of memory reading a key");
    // The length is passed along so that a zero byte inside a key does not cut it short.
    return std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
}

// The table exactly as open creates it; a file with any other layout or extra objects
// (triggers, views, indexes) is not one the game wrote.
constexpr const char* progress_table = "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

int pragma_int(sqlite3* db, const char* sql, const std::string& path) {
    Statement s(db, sql, path);
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) throw StoreError("progress store " + path + ": " + sqlite3_errmsg(db));
    return sqlite3_column_int(s.get(), 0);
}

}  // namespace

ProgressStore::ProgressStore() { open(":memory:"); }

ProgressStore::~ProgressStore() { close(); }

// A variable that is set but empty counts as unset. Without XDG_DATA_HOME, a HOME of /home/me
// gives a path under /home/me/.local/share.
std::filesystem::path ProgressStore::default_path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) throw StoreError("progress store: neither XDG_DATA_HOME nor HOME is set");
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "schoolrun" / "progress.db";
}

// Can be called at any stage of a half-finished open and more than once, since each handle is
// reset to its empty value. The lock goes last, so another copy cannot get in while this one still
// has the database open.
void ProgressStore::close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    get_ = set_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    if (lock_fd_ >= 0) ::close(lock_fd_);  // closing drops the flock
    lock_fd_ = -1;
}

void ProgressStore::fail(const std::string& why) const { throw StoreError("progress store " + path_ + ": " + why); }

void ProgressStore::exec(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before the free, because fail throws and would skip anything after
        // it.
        std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        fail(why);
    }
}

void ProgressStore::check_open() const {
    if (!db_) throw StoreError("progress store " + path_ + " is not open");
}

// The old store is closed before the new path is looked at, so a failed open does not fall back to
// it.
void ProgressStore::open(const std::string& path) {
    close();
    path_ = path;
    if (path.empty()) throw StoreError("progress store: the path is empty; give a file, or :memory: to keep nothing");
    try {
        if (path == ":memory:") {
            if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
                fail("cannot create an in-memory store");
            exec(progress_table);
        } else {
            open_file(path);
        }
        prepare_statements();
    } catch (...) {
        close();
        // A refused file keeps nothing of ours beside it.
        if (!lock_made_.empty()) ::unlink(lock_made_.c_str());
        lock_made_.clear();
        throw;
    }
    // After a successful open the lock file stays. Were the name kept, a later failed open would
    // delete it.
    lock_made_.clear();
}

void ProgressStore::open_file(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file(path);
    bool exists = fs::exists(file, ec);
    if (ec) fail("cannot be reached: " + ec.message());
    if (exists && !fs::is_regular_file(file, ec)) fail("is not a file");
    // Through a link the file it names is the store: its lock and journal sit beside that file,
    // so two copies of the game opening it by different names still exclude each other.
    std::string real = exists ? fs::canonical(file, ec).string() : fs::weakly_canonical(file, ec).string();
    // When the path cannot be resolved, the name as given is used for the database and the files
    // beside it.
    if (ec || real.empty()) real = path;
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        // symlink_status looks at the link itself, so even a link that points nowhere is noticed.
        // SQLite would open these names on its own later.
        fs::file_status status = fs::symlink_status(real + side, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            fail("has a " + std::string(side + 1) + " file beside it that is a link or not a file (" + real + side +
                 "); it was left as it is");
    }

    // Look at the header before touching anything: another program's file is refused untouched.
    if (exists && fs::file_size(file, ec) > 0) {
        // An empty file skips this check: SQLite takes it for a new database, and it is found
        // fresh further down.
        std::ifstream in(file, std::ios::binary);
        char header[16] = {};
        if (!in) fail("cannot be read: " + std::string(std::strerror(errno)));
        in.read(header, sizeof header);
        // The text has 15 characters, and its closing zero is the sixteenth byte compared. A file
        // shorter than 16 bytes is refused as well.
        if (in.gcount() < static_cast<std::streamsize>(sizeof header) ||
            std::memcmp(header, "SQLite format 3", 16) != 0)
            fail("is not a progress store of this game (not an SQLite database); it was left as it is");
    }

    if (!exists && file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) fail("cannot create the folder " + file.parent_path().string() + ": " + ec.message());
    }

    // One running copy of the game per store file.
    std::string lock_path = real + ".lock";
    // Asked before the open below, which creates the file and would hide the answer. Only a lock
    // file made by this attempt may be removed when it fails.
    bool lock_existed = fs::exists(fs::symlink_status(lock_path, ec));
    // O_NOFOLLOW refuses a link in the lock's place. O_CLOEXEC keeps a program started from the
    // game from inheriting the descriptor, which would hold the lock after the game has closed it.
    lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lock_fd_ < 0) fail("cannot create the lock file " + lock_path + ": " + std::strerror(errno));
    if (!lock_existed) lock_made_ = lock_path;
    // LOCK_NB makes a second copy fail at once instead of waiting for the first to quit.
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) fail("is in use by another running copy of the game");
        fail("cannot lock " + lock_path + ": " + std::strerror(errno));
    }

    // Creation is allowed only if the file was absent above, so one that vanishes in between gives
    // an error rather than an empty store.
    int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    // SQLite usually hands back a handle even when opening fails. It supplies the message here and
    // is released by close() in open().
    if (sqlite3_open_v2(real.c_str(), &db_, flags, nullptr) != SQLITE_OK)
        fail(std::string("cannot be opened: ") + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite may open a write-protected file read-only and still report success, so this has to be
    // asked separately.
    if (sqlite3_db_readonly(db_, "main") == 1) fail("cannot be written (read-only)");
    // The flock already keeps other copies out; holding SQLite's own lock as well spares every
    // read and write the lock round trips (and the WAL index lives in memory, not in a -shm file).
    exec("PRAGMA locking_mode=EXCLUSIVE");

    // Read-only checks first: nothing is written to a file that is not ours or is damaged.
    std::string damage;
    // Prepared by hand rather than through Statement, because a failure here must be collected and
    // sorted into "in use" or "damaged" below.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        damage = sqlite3_errmsg(db_);
    } else {
        // A sound database answers with the single row "ok"; otherwise the first row describes a
        // problem, and that one is enough for the message.
        int rc = sqlite3_step(check);
        const unsigned char* result = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        if (!result)
            damage = sqlite3_errmsg(db_);
        else if (std::strcmp(reinterpret_cast<const char*>(result), "ok") != 0)
            damage = reinterpret_cast<const char*>(result);
    }
    sqlite3_finalize(check);
    if (!damage.empty()) {
        // Extended codes are on, and the low byte holds the basic one: SQLITE_BUSY_RECOVERY, 261,
        // becomes 5, SQLITE_BUSY.
        int code = sqlite3_errcode(db_) & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) fail("is in use by another program (" + damage + ")");
        fail("is damaged (" + damage + "); it was left as it is");
    }
    int app = pragma_int(db_, "PRAGMA application_id", path_);
    int version = pragma_int(db_, "PRAGMA user_version", path_);
    int objects = pragma_int(db_, "SELECT count(*) FROM sqlite_master", path_);
    // All three must be zero. A database from a program that sets no application id still holds
    // tables, so it is not fresh and fails the next test.
    bool fresh = app == 0 && version == 0 && objects == 0;
    if (!fresh) {
        if (app != application_id)
            fail("is not a progress store of this game (another SQLite database); it was left as it is");
        if (version > schema_version)
            fail("was written by a newer version of the game (layout " + std::to_string(version) +
                 "); it was left as it is");
        if (version != schema_version)
            fail("has an unknown layout " + std::to_string(version) + "; it was left as it is");
        int tables =
            pragma_int(db_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='progress'", path_);
        if (tables != 1) fail("is damaged (its progress table is missing); it was left as it is");
        {
            // The count of 2 is the table plus the index SQLite makes for its text primary key.
            // The sum is 1 only if the stored CREATE statement equals progress_table as text, so
            // even a change of spacing in that constant would refuse existing stores.
            Statement layout(
                db_, "SELECT count(*), sum(type='table' AND name='progress' AND sql=?1) FROM sqlite_master", path_);
            sqlite3_bind_text(layout.get(), 1, progress_table, -1, SQLITE_STATIC);
            // The table and the index of its key, nothing else.
            if (sqlite3_step(layout.get()) != SQLITE_ROW || sqlite3_column_int(layout.get(), 0) != 2 ||
                sqlite3_column_int(layout.get(), 1) != 1)
                fail(
                    "is damaged (its progress table is not the game's, or the file holds other objects); it was left "
                    "as it is");
        }
        Statement all(db_, "SELECT key, value FROM progress", path_);
        int rc;
        // The values are thrown away; reading them is the check. A bad row thus stops the open
        // instead of surfacing in some later get.
        while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
            read_key(all.get(), path_);
            read_value(all.get(), 1, path_);
        }
        if (rc != SQLITE_DONE) fail(std::string("is damaged (") + sqlite3_errmsg(db_) + "); it was left as it is");
    }

    {
        // SQLite quietly keeps its old journal when it cannot make the WAL files beside the store.
        Statement wal(db_, "PRAGMA journal_mode=WAL", path_);
        const unsigned char* mode = sqlite3_step(wal.get()) == SQLITE_ROW ? sqlite3_column_text(wal.get(), 0) : nullptr;
        if (!mode || std::strcmp(reinterpret_cast<const char*>(mode), "wal") != 0)
            fail(std::string("cannot keep its journal beside it: ") + sqlite3_errmsg(db_));
    }
    // In WAL mode FULL syncs the journal at each commit, so a value that was stored outlasts a
    // power cut.
    exec("PRAGMA synchronous=FULL");
    if (fresh) {
        // The table and both marks are committed together. A crash before the commit leaves the
        // file fresh, whereas a table without its marks would be refused at the next open.
        exec("BEGIN IMMEDIATE");
        exec(progress_table);
        exec(("PRAGMA application_id=" + std::to_string(application_id)).c_str());
        exec(("PRAGMA user_version=" + std::to_string(schema_version)).c_str());
        exec("COMMIT");
    }
}

void ProgressStore::prepare_statements() {
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(db_));
    };
    // The key is selected although the caller knows it, because read_value names it from column 0.
    prepare("SELECT key, value FROM progress WHERE key = ?1", &get_);
    // One statement serves new and existing keys: on a conflict, excluded.value is the value that
    // was to be inserted.
    prepare("INSERT INTO progress(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            &set_);
}

namespace {
// Leaves a kept statement ready for its next use, however the current one ends.
struct Rewind {
    sqlite3_stmt* stmt;
    // Runs after a throw too. The keys are bound without a copy, so the binding must not outlive
    // the call that supplied the text.
    ~Rewind() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};
}  // namespace

// A key that was never stored reads as 0, the same as a stored 0.
std::int32_t ProgressStore::get(std::string_view key) const {
    check_open();
    Rewind rewind{get_};
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return 0;
    if (rc != SQLITE_ROW) fail(std::string("cannot be read: ") + sqlite3_errmsg(db_));
    return read_value(get_, 1, path_);
}

void ProgressStore::set(std::string_view key, std::int32_t value) {
    check_open();
    Rewind rewind{set_};
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(set_, 2, value);
    // No transaction is open around this, so each set is committed on its own by the time the step
    // reports done.
    if (sqlite3_step(set_) != SQLITE_DONE) fail("cannot store \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
}

// Returns copies ordered by key, and throws on the first bad row rather than giving a partial
// list.
std::vector<std::pair<std::string, std::int32_t>> ProgressStore::entries() const {
    check_open();
    std::vector<std::pair<std::string, std::int32_t>> out;
    Statement s(db_, "SELECT key, value FROM progress ORDER BY key", path_);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        out.emplace_back(read_key(s.get(), path_), read_value(s.get(), 1, path_));
    if (rc != SQLITE_DONE) fail(std::string("cannot be read: ") + sqlite3_errmsg(db_));
    return out;
}

void ProgressStore::reset() {
    check_open();
    // Only the rows go; the table and the file's marks stay, so the store remains open and usable.
    exec("DELETE FROM progress");
}

}  // namespace sr
