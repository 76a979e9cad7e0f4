// The long crash run of the progress store: a writer process counts up in the store and
// reports each number once its writes have returned; it is killed with SIGKILL at a random
// moment, the file is reopened and checked, and the next writer carries on. Every reported
// write must be there, SQLite's integrity check must pass and no other key may appear.
//   store_kill_run [KILLS] [FOLDER]      (default 10000 kills in a fresh temporary folder)
// Prints the figures and exits 0 when every round held, 1 at the first that did not.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/store/progress_store.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void write_until_killed(const std::string& path, int first, int report_fd) {
    try {
        sr::ProgressStore store;
        store.open(path);
        for (int i = first;; ++i) {
            store.set("Counter", i);
            store.set("Slot" + std::to_string(i % 8), i);
            if (write(report_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

int fail(int round, const std::string& why) {
    std::fprintf(stderr, "store_kill_run: round %d: %s\n", round, why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 10'000;
    fs::path dir =
        argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("store_kill_run." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "progress.db").string();
    std::mt19937 random(20261223);
    int resume = 0, confirmed = 0, rounds_with_writes = 0;
    int confirmed_slots[8] = {};
    const auto started = std::chrono::steady_clock::now();
    for (int round = 1; round <= kills; ++round) {
        int fds[2];
        if (pipe(fds) != 0) return fail(round, "no pipe");
        pid_t child = fork();
        if (child < 0) return fail(round, "no fork");
        if (child == 0) {
            close(fds[0]);
            write_until_killed(path, resume + 1, fds[1]);
        }
        close(fds[1]);
        // Mostly short lives, so kills land during opening as well as during writes.
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 12'000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) return fail(round, "the writer stopped by itself (" + std::to_string(status) + ")");
        int n = 0;
        bool wrote = false;
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            confirmed = n;
            confirmed_slots[n % 8] = n;
            wrote = true;
        }
        close(fds[0]);
        rounds_with_writes += wrote;

        if (!fs::exists(path)) {
            // Killed before the store was made: nothing can have been reported.
            if (confirmed != 0) return fail(round, "the store file is gone");
            continue;
        }
        std::string check = integrity(path);
        if (check != "ok") return fail(round, "integrity check: " + check);
        try {
            sr::ProgressStore store;
            store.open(path);
            int counter = store.get("Counter");
            if (counter < confirmed || counter > std::max(confirmed, resume) + 1)
                return fail(round, "Counter " + std::to_string(counter) + " after " + std::to_string(confirmed) +
                                       " was reported");
            for (int k = 0; k < 8; ++k) {
                int slot = store.get("Slot" + std::to_string(k));
                if (slot < confirmed_slots[k] || slot > counter)
                    return fail(round, "Slot" + std::to_string(k) + " holds " + std::to_string(slot));
            }
            for (const auto& entry : store.entries())
                if (entry.first != "Counter" && entry.first.rfind("Slot", 0) != 0)
                    return fail(round, "a key nobody wrote: " + entry.first);
            resume = counter;
        } catch (const std::exception& e) {
            return fail(round, e.what());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "store_kill_run: %d kills, %d with reported writes, %d values confirmed, 0 lost, integrity ok, %.0f s\n", kills,
        rounds_with_writes, confirmed, seconds);
    fs::remove_all(dir);
    return 0;
}
