#!/usr/bin/env bash
# The machine around the game: no display and no audio device.
#   machine_faults.sh SCHOOLRUN
# No display: `play` says how to run without one and exits non-zero.
# No audio device: the game runs silent after exactly one line saying so, and exits 0.
set -uo pipefail
schoolrun=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER \
  "$schoolrun" play --store :memory: --frames 5 >"$dir/out" 2>"$dir/err"
code=$?
[ "$code" -ne 0 ] || fail "play without a display exited 0"
grep -q "no display" "$dir/err" || fail "play without a display does not say so: $(cat "$dir/err")"
grep -q "xvfb-run schoolrun play" "$dir/err" || fail "play without a display does not name xvfb-run"
grep -q "schoolrun autoplay" "$dir/err" || fail "play without a display does not name the headless commands"

# The offscreen video driver stands in for a display; the audio driver named does not exist.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no_such_audio_driver \
  "$schoolrun" play --store :memory: --frames 30 >"$dir/out" 2>"$dir/err"
code=$?
[ "$code" -eq 0 ] || fail "play without audio exited $code: $(cat "$dir/err")"
lines=$(grep -c "audio" "$dir/err")
[ "$lines" -eq 1 ] || fail "play without audio wrote $lines lines about it (one expected): $(cat "$dir/err")"
grep -q "runs silent" "$dir/err" || fail "play without audio does not say it runs silent"

[ "$failed" -eq 0 ] && echo "machine faults: all explained"
exit "$failed"
