#!/usr/bin/env bash
# The browser build's tests, as CI runs them: installs what the web build needs, builds the
# page (bash scripts/web.sh --build-only), installs the test driver from package-lock.json and
# runs the tests in Debian's chromium against the native build in build/ (bash scripts/test.sh
# makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
bash scripts/web.sh --build-only
cd web/tests
npm ci --no-audit --no-fund --loglevel=error
npm test
echo "web: built and tested in $((SECONDS - started)) s"
