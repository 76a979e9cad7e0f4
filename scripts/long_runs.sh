#!/usr/bin/env bash
# The long reliability runs, too long for CI: the soak (autoplay of levels 1-8 twenty-five
# times in one process, resident memory after each round) and the store kill run (10,000
# SIGKILLs of a progress store writer). Then the soak again under AddressSanitizer, whose leak
# checker must report nothing.
#   bash scripts/long_runs.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCHOOLRUN_WERROR=ON "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
cmake --build build-rel -j "$(nproc)" --target autoplay_soak store_kill_run
build-rel/bench/autoplay_soak 25
build-rel/bench/store_kill_run 10000
cmake -S . -B build-rel-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCHOOLRUN_WERROR=ON -DSCHOOLRUN_SANITIZE=ON -DSCHOOLRUN_BENCHMARKS=OFF >/dev/null
cmake --build build-rel-asan -j "$(nproc)" --target autoplay_soak
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 build-rel-asan/bench/autoplay_soak 25
