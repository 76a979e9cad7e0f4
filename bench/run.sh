#!/usr/bin/env bash
# Builds the Release benchmarks in build-rel/ and prints one table of figures against the
# game's targets. Takes a few minutes; needs valgrind (callgrind) and /usr/bin/time.
#   bash bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-rel
# -O2: the flags the figures in BENCHMARKS.md were measured with.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCHOOLRUN_WERROR=ON "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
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
# Box2D's clock reads per driving frame, counted by callgrind (it keeps the last run's calls).
clock_reads=$(python3 - "$work/cg.out" 9000 <<'PY'
import re, sys
names, calls, caller, callee = {}, 0, "", ""
for line in open(sys.argv[1]):
    m = re.match(r"(c?)fn=\((\d+)\)(?: (.*))?", line)
    if m:
        if m.group(3): names[m.group(2)] = m.group(3)
        if m.group(1): callee = names.get(m.group(2), "")
        else: caller = names.get(m.group(2), "")
        continue
    m = re.match(r"calls=(\d+)", line)
    if m and "gettimeofday" in callee and "gettimeofday" not in caller:
        calls += int(m.group(1))
print("%.1f" % (calls / int(sys.argv[2])))
PY
)
ir_stop=$(instructions BM_GameplayFrameInAStop/iterations:900/repeats:5 4500)

# The scaling figures: the driving frame with 0 (the plain city) to 64 idle copies of the
# city beside it (bench/scaled_city.h), and one block added to or removed from the 64-copy scene.
declare -A ir_scaled
for copies in 0 1 2 4 8 16 32 64; do
  ir_scaled[$copies]=$(instructions "BM_DrivingFrameScaled/$copies/iterations:1800/repeats:3" 5400)
done
ir_build64=$(instructions BM_BuildScaledCity64/iterations:5 5)
ir_add=$(instructions BM_AddBlockIn64Copies/iterations:50 50)
ir_remove=$(instructions BM_RemoveBlockIn64Copies/iterations:50 50)
ir_idle=$(instructions BM_IdleTwoFramesIn64Copies/iterations:50 50)
"$bench" --benchmark_filter='BM_DrivingFrameScaled|BM_LoadScaledCity|BM_SteadyDrivingFrameAllocations|BM_Box2DClockReadPair|BM_BuildScaledCity64|BM_AddBlock|BM_RemoveBlock|BM_IdleTwoFrames' \
  --benchmark_repetitions=3 --benchmark_format=json >"$work/scaling.json" 2>/dev/null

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
printf '%-58s %14s %s\n' "Box2D clock reads per driving frame / ns per read" "$clock_reads / $(python3 - "$work/scaling.json" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].startswith("BM_Box2DClockReadPair") and b.get("aggregate_name") == "median":
        print("%.0f" % (b["real_time"] / 2))
PY
)" "-"
printf '%-58s %14s %s\n' "instructions: 64 idle copies / the plain city's driving frame" "$(python3 -c "print('%.2f' % (${ir_scaled[64]} / ${ir_scaled[0]}))")" "<= 1.2"
printf '%-58s %14s %s\n' "instructions: add / remove one block (+2 frames) / build, 64 copies" "1/$((ir_build64 / ir_add)) 1/$((ir_build64 / ir_remove))" "<= 1/50"
printf '%-58s %14s %s\n' "  add, remove, 2 idle frames, build (instructions)" "$ir_add / $ir_remove / $ir_idle / $ir_build64" "-"
echo
echo "Scaling: level 4 driving with idle copies of the city (medians; instructions from callgrind)"
python3 - "$work/scaling.json" "$(for c in 0 1 2 4 8 16 32 64; do printf '%s=%s,' $c ${ir_scaled[$c]}; done)" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))["benchmarks"]
ir = dict(kv.split("=") for kv in sys.argv[2].strip(",").split(","))
def med(prefix):
    for b in data:
        if b["name"].startswith(prefix + "/") and b.get("aggregate_name") == "median":
            return b
for b in data:
    if b["name"].startswith("BM_SteadyDrivingFrameAllocations") and b.get("aggregate_name") == "median":
        print("allocations in a steady driving frame: %g" % b["allocations_per_frame"])
print("%6s %8s %14s %10s %10s %9s" % ("copies", "objects", "instr/frame", "us/frame", "load ms", "heap MB"))
for c in ["0", "1", "2", "4", "8", "16", "32", "64"]:
    f = med("BM_DrivingFrameScaled/" + c)
    l = med("BM_LoadScaledCity/" + c)
    print("%6s %8d %14s %10.2f %10.1f %9.1f" % (c, l["objects"], ir[c], f["real_time"] / 1000, l["real_time"], l["heap_MB"]))
PY
