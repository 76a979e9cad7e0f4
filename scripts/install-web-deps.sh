#!/usr/bin/env bash
# Installs what only the browser build needs: Debian's emscripten and the node modules its
# optimizer uses, fmt and fast_float (the float conversions emscripten's libc++ lacks),
# fonttools for the font subset, tcl and dpkg-dev to unpack and prepare the source packages,
# chromium for the browser tests, and a deb-src entry so that `apt-get source` can fetch the
# libraries the page is linked with.
# Safe to run again and again: it asks apt for nothing when everything is already there.
set -euo pipefail

packages=(emscripten node-acorn fonttools chromium dpkg-dev tcl libfmt-dev libfast-float-dev nodejs npm)

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  sudo_cmd=(false)
fi

# The source entry mirrors the system's own Debian entries, so the sources match the release.
src_list=/etc/apt/sources.list.d/schoolrun-deb-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  system_list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$system_list" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$system_list" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  else
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  fi
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  # node and npm may come from elsewhere than Debian; what counts is that the commands exist.
  case "$p" in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ] && [ $need_update -eq 0 ]; then
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
