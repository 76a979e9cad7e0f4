#!/usr/bin/env bash
# Plants one-line faults in a logic folder one at a time, runs that folder's tests after each,
# and prints the faults that no test caught, with file and line. A developer's tool, not CI's.
#   bash scripts/planted_faults.sh missions            40 faults in missions/, its tests
#   bash scripts/planted_faults.sh level_flow/timer.cpp --max 0   every fault of one file
#   bash scripts/planted_faults.sh menus --list        the faults it would plant
# More: --help. It builds in build-faults/ from a mirror of the tree, so a normal build and
# the files you edit are never touched.
set -euo pipefail
exec python3 "$(dirname "$0")/planted_faults.py" "$@"
