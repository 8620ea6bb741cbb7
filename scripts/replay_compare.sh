#!/usr/bin/env bash
# Two builds play the same runs and must print the same bytes: for each seed, a self-playing run
# from a save with money to spend (its digest lines every EVERY frames, its state dump, the input
# it recorded and the progress it saved), that recording played back, and a run with no input.
# For a change meant to keep every replay as it was: compare a build of the change with one of its
# parent commit.
#   scripts/replay_compare.sh FARETOWN_BEFORE FARETOWN_AFTER [SECONDS] [SEEDS] [EVERY]
#   (defaults 600, "1 2 3 4 5", 60)
set -euo pipefail

before=${1:?usage: scripts/replay_compare.sh FARETOWN_BEFORE FARETOWN_AFTER [SECONDS] [SEEDS] [EVERY]}
after=${2:?usage: scripts/replay_compare.sh FARETOWN_BEFORE FARETOWN_AFTER [SECONDS] [SEEDS] [EVERY]}
seconds=${3:-600}
seeds=${4:-1 2 3 4 5}
every=${5:-60}

work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

# play BIN OUT SEED: every run of one seed into folder OUT.
play() {
  local bin=$1 out=$2 seed=$3
  mkdir -p "$out/start"
  printf 'faretown-prefs 1\ntotalMoney float 1500\nend\n' > "$out/start/prefs.txt"
  cp -r "$out/start" "$out/auto"
  cp -r "$out/start" "$out/replay"
  "$bin" --headless --autoplay --seconds "$seconds" --seed "$seed" --data-dir "$out/auto" \
    --record-script "$out/input.txt" --hash-every "$every" --dump-state "$out/auto.json" > "$out/auto.out"
  "$bin" --headless --script "$out/input.txt" --seconds "$seconds" --seed "$seed" --data-dir "$out/replay" \
    --hash-every "$every" --dump-state "$out/replay.json" > "$out/replay.out"
  mkdir -p "$out/idle"
  "$bin" --headless --seconds "$seconds" --seed "$seed" --data-dir "$out/idle" \
    --hash-every "$every" --dump-state "$out/idle.json" > "$out/idle.out"
}

for seed in $seeds; do
  play "$before" "$work/before/$seed" "$seed" &
  play "$after" "$work/after/$seed" "$seed" &
  wait
done

if diff -r "$work/before" "$work/after" > "$work/diff.txt"; then
  lines=$(cat "$work"/before/*/auto.out | grep -c '^frame ' || true)
  echo "replay_compare: the two builds agree byte for byte (seeds $seeds, $seconds s, $lines digest lines of self-play, dumps, recordings, saves)"
else
  head -40 "$work/diff.txt" >&2
  echo "replay_compare: the two builds differ" >&2
  exit 1
fi
