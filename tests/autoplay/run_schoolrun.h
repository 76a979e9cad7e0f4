#pragma once
// Runs the schoolrun program built beside this test program (build/app/schoolrun), the way a
// player or CI would: arguments in, exit code and output back.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace sr::tests {

struct ProgramRun {
    int code = -1;
    std::string output;  // standard output and standard error
};

inline std::filesystem::path schoolrun_program() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "schoolrun";
}

inline ProgramRun run_schoolrun(const std::string& arguments) {
    ProgramRun r;
    // Appended, not "\"" + path: gcc 12 warns a false -Wrestrict on the sum at -O3.
    std::string cmd = "\"";
    cmd += schoolrun_program().string();
    cmd += "\" " + arguments + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A fresh file for a progress store, removed with its side files when the test ends.
struct TempStore {
    TempStore()
        : path(std::filesystem::temp_directory_path() /
               ("sr_autoplay_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++) + ".db")) {
        clean();
    }
    ~TempStore() { clean(); }
    void clean() const {
        for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(path.string() + suffix);
    }
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path path;
};

}  // namespace sr::tests
