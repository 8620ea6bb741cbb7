#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz: clang, -fsanitize=fuzzer,address,undefined) and runs
# each for SECONDS, starting from the seed files in fuzz/corpus/NAME:
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default 30 s; targets prefs_fuzz script_fuzz)
# New inputs found go to build/fuzz/corpus/NAME; an input that crashes, hangs or trips a
# sanitizer is saved in build/fuzz/artifacts/ and the script exits 1. Replay one with
#   build/fuzz/fuzz/NAME build/fuzz/artifacts/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(prefs_fuzz script_fuzz)
jobs=${JOBS:-$(nproc)}; (( jobs > 8 )) && jobs=8

scripts/install-deps.sh build fuzz
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}"

mkdir -p build/fuzz/artifacts
status=0
for t in "${targets[@]}"; do
  name=${t%_fuzz}
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  log=build/fuzz/$t.log
  echo "fuzz: $t for ${seconds} s"
  # -timeout: one input taking 5 s is a hang; -rss_limit_mb: one taking 2 GB is a leak.
  if ! "build/fuzz/fuzz/$t" "$corpus" "fuzz/corpus/$name" -dict="fuzz/$name.dict" \
      -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
      -artifact_prefix=build/fuzz/artifacts/ > "$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz: $t FAILED; the input is in build/fuzz/artifacts/"
    status=1
    continue
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $t passed: $runs inputs in ${seconds} s, corpus $(ls "$corpus" | wc -l) files"
done
exit $status
