#!/usr/bin/env bash
# Times the self-playing headless town natively and compiled to WebAssembly under Node.js, same
# seed and length, and prints the ratio of the two. Builds both first (build/bench-native, build/web).
#   scripts/bench-web.sh [GAME_SECONDS]   (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${JOBS:-4}

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Quiet builds: their output is shown only when one fails.
quiet() { "$@" >"$data/build.log" 2>&1 || { cat "$data/build.log"; exit 1; }; }
quiet scripts/serve-web.sh --build-only
quiet cmake -S . -B build/bench-native -DCMAKE_BUILD_TYPE=Release -DFT_WITH_RENDER=OFF -DFT_BUILD_TESTS=OFF
quiet cmake --build build/bench-native -j "$jobs" --target faretown

# Wall seconds of one run, from a fresh save each time.
run() {
  rm -rf "$data/save" && mkdir -p "$data/save"
  local start end
  start=$(date +%s.%N)
  "$@" --headless --autoplay --seconds "$seconds" --seed 3 --data-dir "$data/save" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }' 
}
# The best of three, as the machine may be busy.
best() { for _ in 1 2 3; do run "$@"; done | sort -n | head -1; }

native=$(best build/bench-native/faretown)
wasm=$(best node build/web/node/faretown.js)
startup=$(seconds=1 best node build/web/node/faretown.js)
awk -v s="$seconds" -v n="$native" -v w="$wasm" -v u="$startup" 'BEGIN {
  printf "self-playing headless town, %s game seconds: native %.2f s, WebAssembly under Node %.2f s (%.2f s of it start-up); ratio %.2f, %.2f without start-up\n", s, n, w, u, w / n, (w - u) / n
}' 
