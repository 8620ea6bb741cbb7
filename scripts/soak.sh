#!/usr/bin/env bash
# Lets the game play itself for a long time under AddressSanitizer and UndefinedBehaviorSanitizer
# (with float-cast-overflow; the preset builds with clang) and the game's invariants checked after
# every frame (preset sanitize: FT_INVARIANTS=ON):
#   scripts/soak.sh GAME_SECONDS [RUNS]     (RUNS side by side, default 2, each its own seed)
# Half the runs start from a fresh save and half with money to spend, so the fleet grows large.
# A run fails on a broken invariant (exit 3, the rule and the frame on standard error), on any
# sanitizer report, or on a leak at exit. FARETOWN=path skips the build and soaks that binary.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/soak.sh GAME_SECONDS [RUNS]}
runs=${2:-2}
jobs=${JOBS:-$(nproc)}; (( jobs > 8 )) && jobs=8

bin=${FARETOWN:-}
if [[ -z $bin ]]; then
  scripts/install-deps.sh build fuzz  # clang and its sanitizer runtimes
  cmake --preset sanitize > /dev/null
  cmake --build --preset sanitize -j "$jobs" --target faretown
  bin=build/sanitize/faretown
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

started=$SECONDS
pids=()
for ((r = 1; r <= runs; ++r)); do
  mkdir -p "$work/$r"
  (( r % 2 == 0 )) && printf 'faretown-prefs 1\ntotalMoney float 20000\nend\n' > "$work/$r/prefs.txt"
  "$bin" --headless --autoplay --seconds "$seconds" --seed $((r * 7919)) --data-dir "$work/$r" \
    > "$work/$r.out" 2> "$work/$r.err" &
  pids+=($!)
done

status=0
for ((r = 1; r <= runs; ++r)); do
  rc=0
  wait "${pids[$((r - 1))]}" || rc=$?
  if (( rc != 0 )) || grep -qE 'runtime error|Sanitizer|invariant broken' "$work/$r.err"; then
    echo "soak: run $r (seed $((r * 7919))) failed with exit $rc:"
    grep -E 'invariant broken|runtime error|ERROR|SUMMARY' "$work/$r.err" | head -5 || true
    tail -30 "$work/$r.err"
    status=1
  else
    echo "soak: run $r: $(grep '^autoplay:' "$work/$r.out"); $(grep '^invariants:' "$work/$r.out")"
  fi
done
hours=$(awk -v s="$seconds" -v r="$runs" 'BEGIN { printf "%.2f", s * r / 3600 }')
if (( status == 0 )); then
  echo "soak: $hours game-hours in $runs runs of $seconds s, in $((SECONDS - started)) s, no fault"
fi
exit $status
