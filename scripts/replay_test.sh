#!/usr/bin/env bash
# A run is a function of its seed, its input and its starting save: records a self-playing run's
# input, plays the recording back with the same seed into a copy of the same starting save, and
# compares the state digests the two runs print every EVERY frames, so a divergence names the
# first frame where the two disagree.
#   scripts/replay_test.sh FARETOWN [SECONDS] [SEED] [EVERY]     (defaults 600, 5, 60)
set -euo pipefail

bin=${1:?usage: scripts/replay_test.sh FARETOWN [SECONDS] [SEED] [EVERY]}
seconds=${2:-600}
seed=${3:-5}
every=${4:-60}

work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Money to spend, so the recording holds purchases as well as rides.
mkdir -p "$work/start"
printf 'faretown-prefs 1\ntotalMoney float 1500\nend\n' > "$work/start/prefs.txt"
cp -r "$work/start" "$work/recorded"
cp -r "$work/start" "$work/replayed"

"$bin" --headless --autoplay --seconds "$seconds" --seed "$seed" --data-dir "$work/recorded" \
  --record-script "$work/input.txt" --hash-every "$every" > "$work/recorded.out"
"$bin" --headless --script "$work/input.txt" --seconds "$seconds" --seed "$seed" --data-dir "$work/replayed" \
  --hash-every "$every" > "$work/replayed.out"

grep '^frame ' "$work/recorded.out" > "$work/recorded.hashes" || true
grep '^frame ' "$work/replayed.out" > "$work/replayed.hashes" || true
expected=$(( seconds * 60 / every ))
lines=$(wc -l < "$work/recorded.hashes")
(( lines == expected )) || { echo "replay_test: $lines digests printed, $expected expected" >&2; exit 1; }
if ! cmp -s "$work/recorded.hashes" "$work/replayed.hashes"; then
  first=$(diff "$work/recorded.hashes" "$work/replayed.hashes" | grep -m1 '^[<>] frame' | awk '{ print $3 }' || true)
  echo "replay_test: the replay diverges from the recorded run at frame ${first:-?} (digests every $every frames)" >&2
  exit 1
fi
cmp -s "$work/recorded/prefs.txt" "$work/replayed/prefs.txt" ||
  { echo "replay_test: the two runs saved different progress" >&2; diff "$work/recorded/prefs.txt" "$work/replayed/prefs.txt" >&2; exit 1; }
played=$(grep '^autoplay:' "$work/recorded.out")
inputs=$(grep -vc '^\(#\|frames\)' "$work/input.txt")
echo "replay_test: $lines digests agree over $seconds game seconds ($inputs input lines; $played)"
