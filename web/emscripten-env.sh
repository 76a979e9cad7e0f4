# Sourced by the web scripts: Debian's emscripten finds its optimizer's node modules only
# when told where Debian's node packages live.
acorn_dir=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
if [ -z "$acorn_dir" ]; then
  echo "web: node-acorn is not installed (bash scripts/install-web-deps.sh installs it)" >&2
  exit 1
fi
export NODE_PATH=$(dirname "$(dirname "$acorn_dir")")${NODE_PATH:+:$NODE_PATH}
# Emscripten's cache is read-only in Debian's package; a frozen cache stops it trying to
# build or download anything there.
export EM_FROZEN_CACHE=1
