#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it at the main menu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target schoolrun
exec build/app/schoolrun play "$@"
