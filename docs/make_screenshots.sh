#!/usr/bin/env bash
# Remakes the README's screenshots: each scenario in docs/screenshots/ plays headless and
# ends with a `screenshot` of its last frame.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/app/schoolrun}
for script in docs/screenshots/*.txt; do
  echo "screenshots: $script"
  "$bin" script "$script" --trace /dev/null
done
