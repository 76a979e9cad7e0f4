#!/usr/bin/env bash
# Builds the Release benchmarks in build-rel/ and prints one table of figures against the
# game's targets. Takes a few minutes; needs valgrind (callgrind) and /usr/bin/time.
#   bash bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-rel
# -O2: gcc 12 at -O3 reports a false -Wrestrict inside std::string, and warnings are errors.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
cmake --build "$build" -j "$(nproc)" --target sr_bench schoolrun >/dev/null
bench="$build/bench/sr_bench"
schoolrun="$build/app/schoolrun"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Google Benchmark medians, in the unit asked for.
"$bench" --benchmark_filter='BM_EmptySceneFrame|BM_GameplayFrame|BM_LoadAndCheckCity|BM_BuildCity|BM_DrawnFrameLevel4' \
  --benchmark_format=json >"$work/bench.json" 2>/dev/null
median() {  # name unit(us|ms)
  python3 - "$work/bench.json" "$1" "$2" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}
for b in data["benchmarks"]:
    if b["name"].startswith(sys.argv[2] + "/") and b.get("aggregate_name") == "median":
        print("%.2f" % (b["real_time"] * scale[b["time_unit"]] / scale[sys.argv[3]]))
        break
else:
    print("n/a")
PY
}

# Instructions per frame under callgrind: only the measured loop is counted, over
# ITERATIONS x 5 repetitions (as written in bench/gameplay_bench.cpp).
instructions() {  # benchmark frames
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/cg.out" \
    "$bench" --benchmark_filter="^$1\$" >/dev/null 2>"$work/cg.log"
  local total
  total=$(grep -oP 'Collected : \K[0-9]+' "$work/cg.log")
  echo $((total / $2))
}
ir_empty=$(instructions BM_EmptySceneFrame/iterations:100000/repeats:5 500000)
ir_drive=$(instructions BM_GameplayFrameDriving/iterations:1800/repeats:5 9000)
ir_stop=$(instructions BM_GameplayFrameInAStop/iterations:900/repeats:5 4500)

# Autoplay of levels 1-8: the levels' game time over the run's wall time (menus included).
speed() {  # vehicle
  local start end
  start=$(date +%s.%N)
  "$schoolrun" autoplay --levels 1-8 --vehicle "$1" >"$work/autoplay_$1.txt"
  end=$(date +%s.%N)
  python3 - "$work/autoplay_$1.txt" "$start" "$end" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
game = sum(float(m) for m in re.findall(r"^\d+\s+\S.*?completed\s+([\d.]+) s", text, re.M))
wall = float(sys.argv[3]) - float(sys.argv[2])
print("%.0f" % (game / wall))
PY
}
speed_bus=$(speed bus)
speed_car=$(speed car)

# Peak resident memory: headless autoplay, and the window on SDL's offscreen driver in level 4.
peak_kib() { /usr/bin/time -v "$@" 2>&1 >/dev/null | grep -oP 'Maximum resident set size \(kbytes\): \K[0-9]+'; }
rss_headless=$(peak_kib "$schoolrun" autoplay --levels 1-8 --vehicle bus)
"$schoolrun" store set LevelNo 4 --store "$work/store.db" >/dev/null
"$schoolrun" store set CarNo 7 --store "$work/store.db" >/dev/null
window() { peak_kib "$@" "$schoolrun" play --scene "Zorv City" --store "$work/store.db" --frames 600 --mute; }
# On the offscreen and dummy drivers the window draws in software (no GL); on Xvfb it uses
# Mesa's GL renderer, which shows what the GL libraries add.
rss_window=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy window)
rss_window_dummy=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy window)
rss_window_xvfb=n/a
if command -v xvfb-run >/dev/null; then
  rss_window_xvfb=$(($(SDL_AUDIODRIVER=dummy xvfb-run -a bash -c "$(declare -f peak_kib window); schoolrun='$schoolrun' work='$work' window") / 1024))
fi

drive=$(median BM_GameplayFrameDriving us)
stop=$(median BM_GameplayFrameInAStop us)
empty=$(median BM_EmptySceneFrame us)
echo
echo "School Run figures on $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(nproc) threads, $(date +%F)"
printf '%-58s %14s %s\n' "figure" "measured" "target"
printf '%-58s %14s %s\n' "gameplay frame, bus, level 4, driving (median)" "$drive us" "<= 10 us"
printf '%-58s %14s %s\n' "gameplay frame, bus, level 4, in a stop (median)" "$stop us" "<= 10 us"
printf '%-58s %14s %s\n' "empty scene frame (median): the floor" "$empty us" "-"
printf '%-58s %14s %s\n' "instructions per frame: empty / driving / in a stop" "$ir_empty / $ir_drive / $ir_stop" "-"
printf '%-58s %14s %s\n' "instructions above the floor: driving / in a stop" "$((ir_drive - ir_empty)) / $((ir_stop - ir_empty))" "-"
printf '%-58s %14s %s\n' "autoplay levels 1-8, bus: game time / wall time" "${speed_bus}x" ">= 1000x"
printf '%-58s %14s %s\n' "autoplay levels 1-8, taxi: game time / wall time" "${speed_car}x" ">= 1000x"
printf '%-58s %14s %s\n' "load and check of \"Zorv City\" (median)" "$(median BM_LoadAndCheckCity ms) ms" "<= 20 ms"
printf '%-58s %14s %s\n' "building \"Zorv City\" once checked (median)" "$(median BM_BuildCity ms) ms" "-"
printf '%-58s %14s %s\n' "peak resident memory, headless autoplay 1-8" "$((rss_headless / 1024)) MB" "<= 64 MB"
printf '%-58s %14s %s\n' "peak resident memory, window offscreen, level 4, 600 frames" "$((rss_window / 1024)) MB" "<= 150 MB"
printf '%-58s %14s %s\n' "  the same, SDL dummy driver (software renderer only)" "$((rss_window_dummy / 1024)) MB" "-"
printf '%-58s %14s %s\n' "  the same, on Xvfb (X11, Mesa GL)" "$rss_window_xvfb MB" "-"
printf '%-58s %14s %s\n' "one drawn frame, level 4, software 1280x720 (median)" "$(median BM_DrawnFrameLevel4 ms) ms" "<= 4 ms"
