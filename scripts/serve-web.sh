#!/usr/bin/env bash
# Builds the game as a web page and serves it on http://127.0.0.1:PORT (default 8080).
#   scripts/serve-web.sh [PORT]        build, then serve until Ctrl-C
#   scripts/serve-web.sh --build-only  build the page into build/web/page and stop
# First installs what the build needs: Debian's emscripten, Node.js and Chromium
# (scripts/install-deps.sh build web) and the npm packages locked in web/package-lock.json.
# JOBS=N caps the parallel build jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
port=${PORT:-8080}
case "${1:-}" in
  --build-only) build_only=true ;;
  "") ;;
  *[!0-9]*) echo "usage: scripts/serve-web.sh [PORT | --build-only]" >&2; exit 2 ;;
  *) port=$1 ;;
esac

scripts/install-deps.sh build web

# npm ci only when the lock file changed since the last install.
stamp=web/node_modules/.installed-lock.json
if ! cmp -s web/package-lock.json "$stamp"; then
  (cd web && npm ci --no-audit --no-fund)
  cp web/package-lock.json "$stamp"
fi

jobs=${JOBS:-4}
cmake --preset web
cmake --build --preset web -j "$jobs"

$build_only && exit 0
exec node web/tools/serve.mjs build/web/page --port "$port"
