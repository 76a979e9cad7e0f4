#!/usr/bin/env bash
# Two autoplay runs of levels 1-8 with one vehicle give byte-identical traces.
#   same_trace_twice.sh SCHOOLRUN bus|car
set -euo pipefail
schoolrun=$1
vehicle=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in 1 2; do
  if ! "$schoolrun" autoplay --levels 1-8 --vehicle "$vehicle" --trace "$dir/trace$run.jsonl" >"$dir/out$run.txt" 2>&1; then
    echo "autoplay run $run with the $vehicle failed:"
    cat "$dir/out$run.txt"
    exit 1
  fi
done
if ! cmp "$dir/trace1.jsonl" "$dir/trace2.jsonl"; then
  diff "$dir/trace1.jsonl" "$dir/trace2.jsonl" | head -n 20
  exit 1
fi
echo "same trace twice ($vehicle): $(wc -l <"$dir/trace1.jsonl") lines"
