#!/usr/bin/env bash
# A run is a function of its seed, its input and its starting save, on every build: records a
# self-playing run's input, plays the recording back with the same seed into a copy of the same
# starting save, and compares the state digests the two runs print every EVERY frames, so a
# divergence names the first frame where the two disagree, and the dump fields that differ there.
#   scripts/replay_test.sh [--page FARETOWN_JS] FARETOWN [SECONDS] [SEED] [EVERY]   (defaults 600, 5, 60)
# With --page the page's build records, run headless under Node.js (build preset web, target
# faretown_node: build/web/node/faretown.js), and the desktop's FARETOWN replays: a run recorded on
# a phone must play the same on the desktop.
set -euo pipefail

usage="usage: scripts/replay_test.sh [--page FARETOWN_JS] FARETOWN [SECONDS] [SEED] [EVERY]"
js=
if [[ ${1:-} == --page ]]; then
  js=${2:?$usage}
  shift 2
fi
bin=${1:?$usage}
seconds=${2:-600}
seed=${3:-5}
every=${4:-60}

recorder=("$bin")
recorded_by="the recorded run"
if [[ -n $js ]]; then
  [[ -f $js ]] || { echo "replay_test: $js is missing (cmake --build --preset web)" >&2; exit 2; }
  node=$(command -v node) || { echo "replay_test: node is not installed (scripts/install-deps.sh web)" >&2; exit 2; }
  recorder=("$node" "$js")
  recorded_by="the page"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Money to spend, so the recording holds purchases as well as rides.
mkdir -p "$work/start"
printf 'faretown-prefs 1\ntotalMoney float 1500\nend\n' > "$work/start/prefs.txt"
cp -r "$work/start" "$work/recorded"
cp -r "$work/start" "$work/replayed"

"${recorder[@]}" --headless --autoplay --seconds "$seconds" --seed "$seed" --data-dir "$work/recorded" \
  --record-script "$work/input.txt" --hash-every "$every" > "$work/recorded.out"
"$bin" --headless --script "$work/input.txt" --seconds "$seconds" --seed "$seed" --data-dir "$work/replayed" \
  --hash-every "$every" > "$work/replayed.out"

grep '^frame ' "$work/recorded.out" > "$work/recorded.hashes" || true
grep '^frame ' "$work/replayed.out" > "$work/replayed.hashes" || true
expected=$(( seconds * 60 / every ))
lines=$(wc -l < "$work/recorded.hashes")
(( lines == expected )) || { echo "replay_test: $lines digests printed, $expected expected" >&2; exit 1; }

# Both programs replay the recording to `frame` (a run of S seconds plays round(S * 60) frames,
# counted as the digests count them) and dump their state; the first fields that differ are shown.
show_difference() {
  local at
  at=$(awk -v f="$1" 'BEGIN { printf "%.6f", f / 60 }')
  local side
  for side in recorded replayed; do rm -rf "$work/$side-at"; cp -r "$work/start" "$work/$side-at"; done
  "${recorder[@]}" --headless --script "$work/input.txt" --seconds "$at" --seed "$seed" --data-dir "$work/recorded-at" \
    --dump-state "$work/recorded.json" > /dev/null
  "$bin" --headless --script "$work/input.txt" --seconds "$at" --seed "$seed" --data-dir "$work/replayed-at" \
    --dump-state "$work/replayed.json" > /dev/null
  command -v node > /dev/null || { echo "  (node is not installed: the fields that differ are not shown)" >&2; return; }
  node - "$work/recorded.json" "$work/replayed.json" "$recorded_by" <<'JS' >&2 || true
const fs = require("fs");
const [a, b] = process.argv.slice(2, 4).map((f) => JSON.parse(fs.readFileSync(f, "utf8")));
const shown = [];
const walk = (x, y, path) => {
  if (shown.length >= 10) return;
  const nested = (v) => typeof v === "object" && v !== null;
  if (nested(x) && nested(y) && Array.isArray(x) === Array.isArray(y) && (!Array.isArray(x) || x.length === y.length)) {
    for (const k of new Set([...Object.keys(x), ...Object.keys(y)])) walk(x[k], y[k], Array.isArray(x) ? `${path}[${k}]` : `${path}.${k}`);
  } else if (JSON.stringify(x) !== JSON.stringify(y)) {
    shown.push(`  ${path}: ${JSON.stringify(x)} in ${process.argv[4]}, ${JSON.stringify(y)} in the replay`);
  }
};
walk(a, b, "");
console.log(shown.length ? shown.join("\n") : "  (the dumps at that frame agree)");
JS
}

if ! cmp -s "$work/recorded.hashes" "$work/replayed.hashes"; then
  first=$(diff "$work/recorded.hashes" "$work/replayed.hashes" | grep -m1 '^[<>] frame' | awk '{ print $3 }' || true)
  echo "replay_test: the replay diverges from $recorded_by at frame ${first:-?} (digests every $every frames)" >&2
  [[ -n $first ]] && show_difference "$first"
  exit 1
fi
cmp -s "$work/recorded/prefs.txt" "$work/replayed/prefs.txt" ||
  { echo "replay_test: the two runs saved different progress" >&2; diff "$work/recorded/prefs.txt" "$work/replayed/prefs.txt" >&2; exit 1; }
played=$(grep '^autoplay:' "$work/recorded.out")
inputs=$(grep -vc '^\(#\|frames\)' "$work/input.txt")
echo "replay_test: $lines digests agree over $seconds game seconds with $recorded_by ($inputs input lines; $played)"
