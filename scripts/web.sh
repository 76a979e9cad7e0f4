#!/usr/bin/env bash
# Builds School Run for the browser into build-web/ and serves it on 127.0.0.1.
#   bash scripts/web.sh                 build, then serve at http://127.0.0.1:8080/
#   bash scripts/web.sh --port N        serve on another port
#   bash scripts/web.sh --build-only    build build-web/site/ and stop
# The first build also builds SDL2, SDL2_ttf, FreeType, Box2D and SQLite from Debian's source
# packages with emscripten (some minutes); they are kept in build-web/deps/.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "web.sh: unknown option $1 (--port N, --build-only)" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
bash scripts/install-web-deps.sh
source web/emscripten-env.sh
build=build-web
bash web/build-deps.sh "$build"
python3 web/make_font.py "$build/data/fonts/game.ttf"
emcmake cmake -S web -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCHOOLRUN_WERROR=ON >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j 4

# The site: the page, the module and its data, the manifest and the offline worker, whose
# cache is named after this build's files.
site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp web/page/index.html web/page/page.js web/page/manifest.webmanifest web/page/icon.svg "$site/"
cp "$build/schoolrun.js" "$build/schoolrun.wasm" "$build/schoolrun.data" "$site/"
stamp=$(cat "$site"/* | sha256sum | cut -c1-16)
sed "s/@BUILD@/$stamp/" web/page/sw.js >"$site/sw.js"
echo "web: the page is in $site ($(du -sh "$site" | cut -f1); $(tar -cf - -C "$site" . | gzip -9 | wc -c | awk '{printf "%.1f MB", $1/1e6}') compressed)"

if [ $serve -eq 1 ]; then
  echo "web: School Run is at http://127.0.0.1:$port/ (Ctrl-C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
