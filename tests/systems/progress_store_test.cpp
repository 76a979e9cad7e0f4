/*
 * Exercises the progress store from outside: what it reads and writes in memory, what survives on
 * disk, and which files it refuses to open. The file tests share a fixture that gives them a fresh
 * folder and helpers that forge files, either byte by byte or with SQLite directly, so damage can
 * be made that the store itself would not write. A refused open has to leave the file's bytes
 * unchanged. The last test goes through the platform functions and expects them to reach the
 * engine's own store.
 */
#include "engine/store/progress_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/store.h"
#include "systems_rig.h"

namespace sr::tests {
namespace {

namespace fs = std::filesystem;

class StoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture never meet each
        // other's files.
        dir_ = fs::path(::testing::TempDir()) /
               ("store_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed skips TearDown, so leftovers are cleared here as well.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read_bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as
        // an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write_bytes(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // ASSERT_EQ returns from the function it stands in, so this helper must return void, and a
    // failure ends the helper but not the test that called it.
    static void sql(const fs::path& p, const char* statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // A store of ours with a few values, closed again.
    fs::path make_store(const std::string& name) {
        fs::path p = dir_ / name;
        ProgressStore store;
        store.open(p.string());
        // Gives Key0 to Key39 their own numbers as values. The damage cases edit Key5 and Key6,
        // which must exist: an UPDATE that matches no row succeeds and changes nothing.
        for (int i = 0; i < 40; ++i) store.set("Key" + std::to_string(i), i);
        // Closed so that callers can rewrite the file while no store holds it.
        store.close();
        return p;
    }

    fs::path dir_;
};

TEST(ProgressStore, AbsentKeysReadZeroAndWritesReplace) {
    ProgressStore store;  // in memory
    EXPECT_EQ(store.get("LevelNo"), 0);
    store.set("LevelNo", 4);
    store.set("UnlockCars", -3);
    store.set("LevelNo", 5);
    EXPECT_EQ(store.get("LevelNo"), 5);
    EXPECT_EQ(store.get("UnlockCars"), -3);
    EXPECT_EQ(store.get("levelno"), 0);  // keys are exact
    using Entries = std::vector<std::pair<std::string, std::int32_t>>;
    // LevelNo is listed once, with 5: the second write replaced the 4 instead of adding a row. The
    // expected order fits both first-written order and key order, so this line does not tell the
    // two apart.
    EXPECT_EQ(store.entries(), (Entries{{"LevelNo", 5}, {"UnlockCars", -3}}));
    store.reset();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.get("LevelNo"), 0);
}

TEST(ProgressStore, InMemoryStoresStartEmpty) {
    ProgressStore store;
    store.set("SkyNo", 2);
    // Opening replaces what the store held before: SkyNo was 2 and now reads 0.
    store.open(":memory:");
    EXPECT_EQ(store.get("SkyNo"), 0);
}

TEST_F(StoreFiles, ValuesSurviveClosingAndReopening) {
    fs::path p = dir_ / "nested" / "folders" / "progress.db";  // folders are created
    {
        // There is no close() in this block. The store's destructor has to let go of the file, or
        // the open below would be refused.
        ProgressStore store;
        store.open(p.string());
        EXPECT_EQ(store.path(), p.string());
        store.set("UnlockLevels", 3);
        store.set("CarNo", 7);
        // The largest 32-bit signed integer, written over the 7, checks both the upper limit and
        // that the later write is the one kept.
        store.set("CarNo", 2147483647);
    }
    ProgressStore again;
    again.open(p.string());
    EXPECT_EQ(again.get("UnlockLevels"), 3);
    EXPECT_EQ(again.get("CarNo"), 2147483647);
    // The reset has to reach the file too, which only a close and another open can show.
    again.reset();
    again.close();
    again.open(p.string());
    EXPECT_TRUE(again.entries().empty());
}

// A file of zero bytes counts as a new store, unlike the foreign files refused in the next test.
TEST_F(StoreFiles, AnEmptyFileBecomesAStore) {
    fs::path p = dir_ / "progress.db";
    write_bytes(p, "");
    ProgressStore store;
    store.open(p.string());
    store.set("SkyNo", 1);
    EXPECT_EQ(store.get("SkyNo"), 1);
}

// Every file that is not a healthy store of ours is refused before anything is written to it.
TEST_F(StoreFiles, ForeignAndDamagedFilesAreRefusedAndLeftAlone) {
    // make builds the bad file and returns its path; reason is a piece of text the error message
    // must contain.
    struct Case {
        const char* name;
        // Called inside the loop, not while the table is filled, so a case's file appears just
        // before it is tried.
        std::function<fs::path()> make;
        const char* reason;
    };
    const Case cases[] = {
        {.name = "text file",
         .make =
             [&] {
                 fs::path p = dir_ / "notes.txt";
                 write_bytes(p, "shopping list: milk, bread, more milk, and some other things\n");
                 return p;
             },
         .reason = "not a progress store"},
        {.name = "another program's database",
         .make =
             [&] {
                 fs::path p = dir_ / "other.db";
                 sql(p, "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ann', '555');");
                 return p;
             },
         .reason = "not a progress store"},
        {.name = "store from a newer game",
         .make =
             [&] {
                 fs::path p = make_store("newer.db");
                 // user_version is a number SQLite keeps in the file for the program's own use.
                 // The 7 is above the 1 that the hand-built stores below carry.
                 sql(p, "PRAGMA user_version=7");
                 return p;
             },
         .reason = "newer version"},
        {.name = "value that is not a 32-bit integer",
         .make =
             [&] {
                 fs::path p = make_store("edited.db");
                 // SQLite keeps text that is no number as text even in an INTEGER column, so this
                 // update succeeds and the store has to notice the type itself.
                 sql(p, "UPDATE progress SET value = 'lots' WHERE key = 'Key5'");
                 return p;
             },
         .reason = "\"Key5\" holds \"lots\""},
        {.name = "value out of range",
         .make =
             [&] {
                 fs::path p = make_store("huge.db");
                 // SQLite integers have 64 bits, so the file is sound to SQLite, but 9000000000 is
                 // above 2147483647 and does not fit the store's values.
                 sql(p, "UPDATE progress SET value = 9000000000 WHERE key = 'Key6'");
                 return p;
             },
         .reason = "\"Key6\""},
        {.name = "pages overwritten",
         .make =
             [&] {
                 fs::path p = make_store("scribbled.db");
                 std::string bytes = read_bytes(p);
                 // Changes bytes 4096, 4103, 4110 and so on. The start of the file with SQLite's
                 // header stays intact, so it still opens as a database and the damage shows only
                 // when the later content is checked.
                 for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
                 write_bytes(p, bytes);
                 return p;
             },
         .reason = "damaged"},
        {.name = "key that is NULL",
         .make =
             [&] {
                 fs::path p = dir_ / "null_key.db";
                 // The application id and version are set by hand so that the file gets past those
                 // checks and is judged by its table.
                 sql(p,
                     "PRAGMA application_id=1399023698; PRAGMA user_version=1;"
                     "CREATE TABLE progress(key TEXT, value INTEGER); INSERT INTO progress VALUES(NULL, 3);");
                 return p;
             },
         .reason = "damaged"},
        {.name = "NULL key under the game's own layout",
         .make =
             [&] {
                 fs::path p = dir_ / "null_key_disguised.db";
                 // SQLite allows NULL in a TEXT primary key unless NOT NULL is declared. The row
                 // goes in under the lax layout, then the stored schema text is rewritten to the
                 // strict one, so comparing the layout alone would not reveal the NULL.
                 sql(p,
                     "PRAGMA application_id=1399023698; PRAGMA user_version=1;"
                     "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "INSERT INTO progress VALUES(NULL, 3); PRAGMA writable_schema=ON;"
                     "UPDATE sqlite_master SET sql='CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER "
                     "NOT NULL)' WHERE name='progress';");
                 return p;
             },
         .reason = "damaged"},
        {.name = "key that is bytes",
         .make =
             [&] {
                 fs::path p = make_store("blob_key.db");
                 // x'00ff' is a blob literal, and a TEXT column stores blobs unconverted.
                 sql(p, "INSERT INTO progress VALUES(x'00ff', 1)");
                 return p;
             },
         .reason = "a key that is not text"},
        {.name = "trigger on the table",
         .make =
             [&] {
                 fs::path p = make_store("trigger.db");
                 // With this trigger in place, an insert would empty the table.
                 sql(p, "CREATE TRIGGER t AFTER INSERT ON progress BEGIN DELETE FROM progress; END;");
                 return p;
             },
         .reason = "holds other objects"},
        {.name = "journal beside it that is a link",
         .make =
             [&] {
                 fs::path p = make_store("linked_wal.db");
                 // The link points at a name that does not exist, so if anything wrote through it,
                 // the target would appear.
                 fs::create_symlink(dir_ / "elsewhere", p.string() + "-wal");
                 return p;
             },
         .reason = "wal file beside it that is a link"},
        {.name = "cut short",
         .make =
             [&] {
                 fs::path p = make_store("truncated.db");
                 std::string bytes = read_bytes(p);
                 // Keeps the first half and 100 bytes more: 8192 bytes would become 4196. The
                 // header survives but the file is shorter than it should be.
                 write_bytes(p, bytes.substr(0, bytes.size() / 2 + 100));
                 return p;
             },
         .reason = "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = c.make();
        fs::remove(p.string() + ".lock");  // left by making the store: a refused open must not leave one
        // Taken after the damage is done and before the open, so the comparison below covers the
        // open alone.
        std::string before = read_bytes(p);
        ProgressStore store;
        // Caught by hand instead of with EXPECT_THROW because the message is examined: it must
        // name the file and the reason.
        try {
            store.open(p.string());
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(p.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
        EXPECT_FALSE(store.is_open());
        // A store that was never opened takes writes in memory, but after a refused open a write
        // must throw, or progress would seem saved and be lost.
        EXPECT_THROW(store.set("LevelNo", 1), StoreError);
        EXPECT_EQ(read_bytes(p), before);
        // exists() follows links, so in the linked journal case this also shows that nothing was
        // created at the link's target.
        EXPECT_FALSE(fs::exists(p.string() + "-wal"));
        EXPECT_FALSE(fs::exists(p.string() + ".lock"));
    }
}

TEST_F(StoreFiles, ASecondOpenerIsRefusedWhileTheFirstHoldsTheFile) {
    fs::path p = dir_ / "progress.db";
    ProgressStore first;
    first.open(p.string());
    first.set("LevelNo", 2);
    ProgressStore second;
    try {
        // Both stores live in one process here, so the lock has to work between two objects and
        // not just between two processes.
        second.open(p.string());
        ADD_FAILURE() << "opened twice";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("in use by another running copy"), std::string::npos) << e.what();
    }
    EXPECT_EQ(first.get("LevelNo"), 2);  // the first copy is undisturbed
    // By another name for the same file, too: the lock sits beside the file itself.
    fs::create_symlink(p, dir_ / "link.db");
    try {
        second.open((dir_ / "link.db").string());
        ADD_FAILURE() << "opened twice through a link";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("in use by another running copy"), std::string::npos) << e.what();
    }
    first.close();
    // The same object was refused twice above, and a refusal must leave it able to open once the
    // file is free.
    second.open(p.string());
    EXPECT_EQ(second.get("LevelNo"), 2);
}

TEST_F(StoreFiles, AnUnreachableLocationIsAClearError) {
    // A plain file stands where a folder is needed, so creating the folders fails whatever the
    // user's permissions are.
    fs::path blocker = dir_ / "a_file";
    write_bytes(blocker, "x");
    fs::path p = blocker / "schoolrun" / "progress.db";
    ProgressStore store;
    try {
        store.open(p.string());
        ADD_FAILURE() << "opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(read_bytes(blocker), "x");
}

TEST(ProgressStore, DefaultPathFollowsTheDataFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied because setenv may invalidate the pointers that getenv returned.
    std::string saved_xdg = xdg ? xdg : "", saved_home = home ? home : "";
    setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(ProgressStore::default_path(), fs::path("/data/here/schoolrun/progress.db"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(ProgressStore::default_path(), fs::path("/home/player/.local/share/schoolrun/progress.db"));
    if (xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    if (home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace sr::tests

namespace sr::tests {
namespace {

TEST(StoreFunctions, WritesAreTracedAndReadBack) {
    // The platform functions below act on this rig's engine, so it must exist before they are
    // called.
    SystemsRig rig;
    EXPECT_EQ(store_get_int("UnlockSky"), 0);
    store_set_int("UnlockSky", 2);
    EXPECT_EQ(store_get_int("UnlockSky"), 2);
    EXPECT_EQ(rig.engine->store().get("UnlockSky"), 2);
    // Exactly one step is expected, so neither of the reads adds a "store" event.
    EXPECT_EQ(trace_query::steps(rig.engine->trace(), 0, {"store"}), std::vector<std::string>{"store UnlockSky 2"});
}

}  // namespace
}  // namespace sr::tests
