// One durable write to a progress store file (WAL, synchronous=FULL: an fsync per write) and
// one read: what a selection screen's choice or a completed level costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/store/progress_store.h"

namespace {

std::filesystem::path bench_store_path() {
    return std::filesystem::temp_directory_path() / ("schoolrun_bench_" + std::to_string(getpid())) / "progress.db";
}

void BM_StoreDurableWrite(benchmark::State& state) {
    std::filesystem::path path = bench_store_path();
    {
        sr::ProgressStore store;
        store.open(path.string());
        std::int32_t value = 0;
        for (auto _ : state) store.set("LevelNo", ++value);
    }
    std::filesystem::remove_all(path.parent_path());
}

void BM_StoreRead(benchmark::State& state) {
    std::filesystem::path path = bench_store_path();
    {
        sr::ProgressStore store;
        store.open(path.string());
        store.set("LevelNo", 4);
        for (auto _ : state) benchmark::DoNotOptimize(store.get("LevelNo"));
    }
    std::filesystem::remove_all(path.parent_path());
}

BENCHMARK(BM_StoreDurableWrite);
BENCHMARK(BM_StoreRead);

}  // namespace
