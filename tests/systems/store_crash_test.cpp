// A copy of the game killed at any moment loses no write that returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/progress_store.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

// In the child: counts up from first, writing "Counter" then "Slot<n % 8>", and reports each
// number on the pipe once both writes have returned. Never returns.
[[noreturn]] void write_until_killed(const std::string& path, int first, int report_fd) {
    try {
        ProgressStore store;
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

TEST(StoreCrash, KilledWritersLoseNothingThatReturned) {
    fs::path dir = fs::path(::testing::TempDir()) / "store_crash";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "progress.db").string();
    std::mt19937 random(20261223);
    int resume = 0;            // the counter found in the store
    int confirmed = 0;         // the last number the writer reported
    int confirmed_slots[8] = {};
    int rounds_with_writes = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            write_until_killed(path, resume + 1, fds[1]);
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(2'000, 40'000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        int n = 0;
        bool wrote = false;
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            confirmed = n;
            confirmed_slots[n % 8] = n;
            wrote = true;
        }
        close(fds[0]);
        rounds_with_writes += wrote;

        ProgressStore store;
        store.open(path);  // checks the file's integrity before anything else
        int counter = store.get("Counter");
        // Every reported write is there; at most one more landed without being reported.
        EXPECT_GE(counter, confirmed);
        EXPECT_LE(counter, std::max(confirmed, resume) + 1);
        for (int k = 0; k < 8; ++k) {
            int slot = store.get("Slot" + std::to_string(k));
            EXPECT_GE(slot, confirmed_slots[k]) << k;
            EXPECT_LE(slot, counter) << k;
        }
        for (const auto& entry : store.entries())
            EXPECT_TRUE(entry.first == "Counter" || entry.first.rfind("Slot", 0) == 0) << entry.first;
        resume = counter;
    }
    EXPECT_GT(rounds_with_writes, 10);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sr
