// libFuzzer target: a progress store file as the game finds it on disk. The bytes are written
// to a file of their own and opened; a store that opens is read, written and emptied. Every
// refusal is a StoreError naming the file; nothing may crash, hang or trip a sanitizer, and a
// refused file is left byte for byte as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/progress_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path folder = fs::temp_directory_path() / ("schoolrun_fuzz_store_" + std::to_string(::getpid()));

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "progress.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    sr::ProgressStore store;
    try {
        store.open(file.string());
    } catch (const sr::StoreError& e) {
        if (std::string(e.what()).find(file.string()) == std::string::npos) __builtin_trap();
        if (bytes_of(file) != bytes) __builtin_trap();  // refused, and left as it was
        return 0;
    }
    try {
        for (const auto& [key, value] : store.entries())
            if (store.get(key) != value) __builtin_trap();
        store.set("LevelNo", 3);
        if (store.get("LevelNo") != 3) __builtin_trap();
        store.reset();
        if (!store.entries().empty()) __builtin_trap();
    } catch (const sr::StoreError& e) {
        // A file that opened may still fail later (a full disk); the error names it.
        if (std::string(e.what()).find(file.string()) == std::string::npos) __builtin_trap();
    }
    store.close();
    return 0;
}
