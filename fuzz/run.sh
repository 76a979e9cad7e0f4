#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (-fsanitize=fuzzer,address,undefined) in
# build-fuzz/ and runs them side by side for a bounded time, seeded with the game's own files
# and the hostile inputs in seeds/.
#   bash fuzz/run.sh            60 s per target
#   bash fuzz/run.sh 300        300 s per target
# Exit 0 when no target found a crash, a hang, a leak or a sanitizer report; findings are
# kept in build-fuzz/findings/<target>/ for replay (build-fuzz/<target> FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds="${1:-60}"
build=build-fuzz
targets=(fuzz_scene_file fuzz_script fuzz_script_run fuzz_host_message fuzz_store)

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Each target gets a working corpus (grown by the run) seeded afresh from the project's files.
seed() {
  local target=$1
  shift
  rm -rf "$build/corpus/$target"
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  for source in "$@"; do
    find "$source" -type f -name "${pattern:-*}" -exec cp {} "$build/corpus/$target/" \;
  done
}
pattern='*.json' seed fuzz_scene_file content tests/fixtures fuzz/seeds/scene_file
pattern='*' seed fuzz_script fuzz/seeds/script
pattern='*' seed fuzz_script_run fuzz/seeds/script docs/screenshots/*.txt
pattern='*' seed fuzz_host_message fuzz/seeds/host_message
seed fuzz_store
python3 fuzz/seeds/store/make_seeds.py "$build/corpus/fuzz_store"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
  # Scene files are large (Zorv City is over 200 KB), stores a few pages; the others are a few lines.
  max_len=4096
  [ "$target" = fuzz_scene_file ] && max_len=262144
  [ "$target" = fuzz_store ] && max_len=65536
  echo "fuzz: $target for ${seconds}s"
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -artifact_prefix="$build/findings/$target/" -print_final_stats=1 \
    "$build/corpus/$target" >"$build/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    echo "fuzz: $target FAILED; see $build/$target.log and $build/findings/$target/" >&2
    tail -n 40 "$build/$target.log" >&2
    failed=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/$target.log" | sed "s/^/fuzz: $target /"
  fi
done
exit "$failed"
