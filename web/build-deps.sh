#!/usr/bin/env bash
# Builds the libraries the page links with from Debian's source packages, with emscripten,
# into build-web/deps/prefix (emscripten's own ports would be downloaded, and cannot be here).
# Each library is built once and kept: a stamp file marks it done.
#   bash web/build-deps.sh [BUILD_DIR]     (default: build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-web}")
deps=$build/deps
src=$deps/src
prefix=$deps/prefix
jobs=4
mkdir -p "$src" "$prefix"
source web/emscripten-env.sh

# The unpacked tree of a Debian source package in $src, or nothing yet.
unpacked() {
  for d in "$src"/*/; do
    [ -f "$d/debian/control" ] && grep -q "^Source: $1\$" "$d/debian/control" && echo "${d%/}" && return
  done
  return 0
}

# Fetches and unpacks one Debian source package into $src (once); prints its folder.
fetch() {
  local package=$1
  if ! compgen -G "$src/$package"_*.dsc >/dev/null; then
    (cd "$src" && apt-get source --download-only -qq "$package" 2>&1 | grep -v "^W: Download is performed unsandboxed" || true) >&2
  fi
  local dsc
  dsc=$(ls "$src/$package"_*.dsc 2>/dev/null | head -1)
  if [ -z "$dsc" ]; then
    echo "web: apt-get source $package fetched nothing (bash scripts/install-web-deps.sh adds the deb-src entry it needs)" >&2
    exit 1
  fi
  if [ -z "$(unpacked "$package")" ]; then
    (cd "$src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
  fi
  unpacked "$package"
}

cmake_lib() {
  local name=$1 dir=$2
  shift 2
  emcmake cmake -S "$dir" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
  cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
  cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
}

build_once() {
  local name=$1
  shift
  if [ -f "$deps/$name.done" ]; then return; fi
  echo "web: building $name with emscripten"
  "$@"
  touch "$deps/$name.done"
}

box2d() {
  cmake_lib box2d "$(fetch box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

freetype() {
  # No compressed fonts, no PNG glyphs, no shaping: the game's one font needs none of them.
  cmake_lib freetype "$(fetch freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

sdl2() {
  cmake_lib sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
}

sdl2_ttf() {
  cmake_lib sdl2_ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
}

sqlite() {
  # The source tree makes its single-file amalgamation with a host compiler and tclsh; the
  # amalgamation is then compiled with emscripten. No threads or extensions in the page.
  local dir
  dir=$(fetch sqlite3)
  mkdir -p "$deps/build-sqlite"
  (cd "$deps/build-sqlite" && "$dir/configure" --disable-tcl >"$deps/sqlite.log" 2>&1 &&
    make -j "$jobs" sqlite3.c >>"$deps/sqlite.log" 2>&1) || { tail -30 "$deps/sqlite.log"; exit 1; }
  emcc -O2 -c "$deps/build-sqlite/sqlite3.c" -o "$deps/build-sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$deps/sqlite.log" 2>&1 || { tail -30 "$deps/sqlite.log"; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build-sqlite/sqlite3.o"
  cp "$deps/build-sqlite/sqlite3.h" "$prefix/include/"
}

build_once box2d box2d
build_once freetype freetype
build_once sdl2 sdl2
build_once sdl2_ttf sdl2_ttf
build_once sqlite sqlite
