#!/usr/bin/env bash
# The installed game and its Debian package, checked as a player's machine would see them.
#   bash packaging/install_checks.sh CHECK
# CTest runs each CHECK on its own (packaging/CMakeLists.txt sets the environment):
# SCHOOLRUN_BUILD_DIR, SCHOOLRUN_SOURCE_DIR, SCHOOLRUN_PREFIX (where `install` puts the tree
# the other checks read), SCHOOLRUN_VERSION, SCHOOLRUN_ICON_SIZES, SCHOOLRUN_WINDOW.
# Exit 0 when the check holds, 1 with the reason when it does not, 77 when it cannot run here.
set -euo pipefail

build=$SCHOOLRUN_BUILD_DIR
source_dir=$SCHOOLRUN_SOURCE_DIR
prefix=$SCHOOLRUN_PREFIX
unset SCHOOLRUN_CONTENT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/schoolrun_install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Every command runs from a folder with no content in it.
cd "$scratch"

# Runs a command, keeping its output in $scratch/out and $scratch/err and its status in $code.
run() {
    code=0
    "$@" >"$scratch/out" 2>"$scratch/err" || code=$?
}

# The installed game's check and one level of autoplay, from its bin/ folder $1.
plays_from() {
    run "$1/schoolrun" check
    [ "$code" = 0 ] || fail "$1/schoolrun check: exit $code: $(cat "$scratch/out" "$scratch/err")"
    grep -q "^7 scenes checked, no faults" "$scratch/out" || fail "check said: $(cat "$scratch/out")"
    run "$1/schoolrun" autoplay --levels 1
    [ "$code" = 0 ] || fail "$1/schoolrun autoplay --levels 1: exit $code: $(cat "$scratch/out" "$scratch/err")"
    grep -Eq "^1 +bus +completed" "$scratch/out" || fail "autoplay said: $(cat "$scratch/out")"
    cat "$scratch/out"
}

# The Debian package that owns a shared library's file: dpkg records some under /lib and some
# under /usr/lib, so both spellings are asked.
package_of() {
    local path candidates
    path=$(readlink -f "$1")
    candidates=("$path" "${path#/usr}" "/usr$path" "$1")
    for c in "${candidates[@]}"; do
        if owner=$(dpkg -S "$c" 2>/dev/null); then
            echo "${owner%%:*}"
            return
        fi
    done
    fail "no package owns $1"
}

# True when a Depends field names the package (alone or among alternatives, any version).
depends_on() {
    local field=$1 package=$2 entry
    IFS=',|' read -r -a entries <<<"$field"
    for entry in "${entries[@]}"; do
        read -r entry _ <<<"$entry"
        [ "${entry%%:*}" = "$package" ] && return 0
    done
    return 1
}

# The width, height and colour type of a PNG file's header.
png_header() {
    local bytes
    bytes=$(od -An -v -tu1 -j0 -N26 "$1" | tr -s ' \n' ' ')
    read -r -a b <<<"$bytes"
    [ "${b[1]}${b[2]}${b[3]}" = "807871" ] || fail "$1 is not a PNG file"
    echo "$((b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19])) $((b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23])) ${b[25]}"
}

# The files every installed tree has, under the root $1 (a prefix, or an unpacked package's usr/).
expect_files() {
    local root=$1
    [ -x "$root/bin/schoolrun" ] || fail "no $root/bin/schoolrun"
    for f in "scenes/Zorv City.json" scenes/Main_Menu.json scenes/aliases.json assets.json tags.json roads.json settings.json; do
        [ -f "$root/share/schoolrun/content/$f" ] || fail "no $root/share/schoolrun/content/$f"
    done
    [ ! -e "$root/share/schoolrun/content/generator" ] || fail "the scene generator was installed"
    [ -f "$root/share/man/man6/schoolrun.6.gz" ] || fail "no manual page in $root/share/man/man6"
    if [ "$SCHOOLRUN_WINDOW" = ON ]; then
        [ -f "$root/share/applications/schoolrun.desktop" ] || fail "no desktop entry in $root/share/applications"
        for size in $SCHOOLRUN_ICON_SIZES; do
            [ -f "$root/share/icons/hicolor/${size}x${size}/apps/schoolrun.png" ] || fail "no ${size}x${size} icon"
        done
    fi
    # The font comes from its Debian package, never copied.
    [ -z "$(find "$root" -iname '*.tt[fc]' -o -iname '*.otf')" ] || fail "a font file was installed"
}

case "${1:-}" in
install)
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    expect_files "$prefix"
    ;;

runs_from_a_copy)
    # Moved as a whole, the game still finds its content beside itself.
    cp -a "$prefix" "$scratch/moved"
    plays_from "$scratch/moved/bin"
    ;;

runs_with_source_tree_hidden)
    # The source and build trees covered by an empty folder in a mount namespace of our own.
    if ! unshare -rm true 2>/dev/null; then
        echo "skipped: no mount namespace can be made here (unshare -rm), so the source tree cannot be hidden"
        exit 77
    fi
    cp -a "$prefix" "$scratch/game"
    cp "$0" "$scratch/install_checks.sh"
    mkdir "$scratch/empty"
    unshare -rm bash -c "
        mount --bind '$scratch/empty' '$source_dir' || exit 1
        if [ -d '$build' ]; then mount --bind '$scratch/empty' '$build' || exit 1; fi
        [ ! -e '$source_dir/content' ] || { echo 'the source tree is still in sight' >&2; exit 1; }
        bash '$scratch/install_checks.sh' plays_from_hidden '$scratch/game/bin'"
    ;;

plays_from_hidden)
    # runs_with_source_tree_hidden, inside its namespace.
    plays_from "$2"
    ;;

missing_content_names_every_place)
    # An installed tree without its content, and the build's executable copied out of the
    # build folder: each names every place it looked and uses neither source tree nor build.
    cp -a "$prefix" "$scratch/game"
    rm -rf "$scratch/game/share/schoolrun/content"
    mkdir -p "$scratch/copy/bin"
    cp "$build/app/schoolrun" "$scratch/copy/bin/"
    for game in "$scratch/game" "$scratch/copy"; do
        run "$game/bin/schoolrun" check
        [ "$code" = 1 ] || fail "$game/bin/schoolrun check without content: exit $code, expected 1"
        for place in "\$SCHOOLRUN_CONTENT: not set" \
            "$game/share/schoolrun/content: no such folder" \
            "$source_dir/content: not used, the program does not run from its build folder"; do
            grep -qF -- "$place" "$scratch/err" || fail "the error does not name \"$place\": $(cat "$scratch/err")"
        done
    done
    # SCHOOLRUN_CONTENT comes first, ahead of the installed content, and a wrong one is named.
    cp -a "$prefix/share/schoolrun/content" "$scratch/other"
    rm "$scratch/other/scenes/SkySelect.json"
    SCHOOLRUN_CONTENT="$scratch/other" run "$prefix/bin/schoolrun" check
    grep -q "^6 scenes checked" "$scratch/out" || fail "SCHOOLRUN_CONTENT was not used: $(cat "$scratch/out")"
    SCHOOLRUN_CONTENT="$scratch/nowhere" run "$prefix/bin/schoolrun" check
    [ "$code" = 1 ] && grep -qF "\$SCHOOLRUN_CONTENT: $scratch/nowhere: no such folder" "$scratch/err" ||
        fail "a missing SCHOOLRUN_CONTENT folder: exit $code, $(cat "$scratch/err")"
    ;;

version)
    expected="schoolrun $SCHOOLRUN_VERSION"
    if head=$(git -C "$source_dir" rev-parse --short=12 HEAD 2>/dev/null); then
        expected="$expected (commit $head"
    fi
    for game in "$build/app" "$prefix/bin"; do
        run "$game/schoolrun" --version
        [ "$code" = 0 ] || fail "$game/schoolrun --version: exit $code"
        out=$(cat "$scratch/out")
        echo "$out"
        case "$out" in
        "$expected" | "$expected)" | "$expected, with changes)") ;;
        *) fail "$game/schoolrun --version printed \"$out\", expected \"$expected...\"" ;;
        esac
    done
    ;;

man_page)
    page="$prefix/share/man/man6/schoolrun.6.gz"
    zcat "$page" | groff -man -Tutf8 -ww -z 2>"$scratch/warnings"
    [ ! -s "$scratch/warnings" ] || fail "groff warns about the manual page: $(cat "$scratch/warnings")"
    zcat "$page" | groff -man -Tascii -P-cbou 2>/dev/null >"$scratch/page"
    # Every command has its entry, and every option the page names is one a command takes.
    "$build/app/schoolrun" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF { print $1 }' >"$scratch/commands"
    [ -s "$scratch/commands" ] || fail "schoolrun --help lists no commands"
    : >"$scratch/options"
    while read -r command; do
        grep -Eq "^ {7}$command( |$)" "$scratch/page" || fail "the manual page has no entry for \"$command\""
        "$build/app/schoolrun" "$command" --help | grep -Eo -- '--[a-z-]+' >>"$scratch/options"
    done <"$scratch/commands"
    echo "--version" >>"$scratch/options"
    for option in $(grep -Eo -- '--[a-z-]+' "$scratch/page" | sort -u); do
        grep -qxF -- "$option" "$scratch/options" || fail "the manual page names $option, which no command takes"
    done
    ;;

desktop_entry)
    entry="$prefix/share/applications/schoolrun.desktop"
    command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (bash scripts/install-deps.sh)"
    desktop-file-validate "$entry" || fail "desktop-file-validate finds fault with $entry"
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$prefix/bin/$program" ] || fail "the entry starts \"$program\", which is not installed in bin/"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "the entry's icon \"$icon\" is not installed"
    ;;

icons)
    for size in $SCHOOLRUN_ICON_SIZES; do
        file="$prefix/share/icons/hicolor/${size}x${size}/apps/schoolrun.png"
        # Colour type 6: RGBA, so the corners around the rounded square stay see-through.
        [ "$(png_header "$file")" = "$size $size 6" ] || fail "$file: $(png_header "$file"), expected $size $size 6"
    done
    ;;

debian_package)
    command -v dpkg-shlibdeps >/dev/null || fail "dpkg-shlibdeps is missing (bash scripts/install-deps.sh)"
    (cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) ||
        fail "cpack -G DEB: $(cat "$scratch/cpack.log")"
    deb=$(ls "$scratch"/package/schoolrun_"$SCHOOLRUN_VERSION"_*.deb)
    echo "== $(basename "$deb")"
    dpkg-deb -f "$deb" Package Version Section Depends
    echo "== contents"
    dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//' | grep -v '/$' | grep -v '^./usr/share/schoolrun/content/scenes/' || true
    echo "   ... and $(dpkg-deb -c "$deb" | grep -c './usr/share/schoolrun/content/scenes/.') scene files"
    dpkg-deb -x "$deb" "$scratch/unpacked"
    expect_files "$scratch/unpacked/usr"
    depends=$(dpkg-deb -f "$deb" Depends)
    depends_on "$depends" fonts-wqy-microhei || fail "the package does not depend on fonts-wqy-microhei"
    # Every shared library the game links comes from a package it depends on.
    ldd "$scratch/unpacked/usr/bin/schoolrun" >"$scratch/libraries"
    for library in $(readelf -d "$scratch/unpacked/usr/bin/schoolrun" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
        path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }' "$scratch/libraries")
        [ -n "$path" ] || fail "the loader finds no $library"
        owner=$(package_of "$path")
        depends_on "$depends" "$owner" || fail "$library comes from $owner, which the package does not depend on"
    done
    ;;

*)
    echo "usage: install_checks.sh CHECK (see the cases in this file)" >&2
    exit 2
    ;;
esac
