#!/usr/bin/env bash
# Builds Fare Town and runs every test. Exits non-zero when any step fails.
# Later checks go in as their own sections at the end, each through `step`.
# JOBS=N caps the parallel build and test jobs (default: the number of cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}; (( jobs > 8 )) && jobs=8
failed=()
times=()  # "seconds name" of each section, for the summary

# Each section's wall-clock time goes to the summary when the next one starts.
section_name="" section_start=$SECONDS
section() {
  [[ -n "$section_name" ]] && times+=("$((SECONDS - section_start)) $section_name")
  section_name=$1 section_start=$SECONDS
  printf '\n=== %s ===\n' "$1"
}

# Runs one check in a subshell with errexit on, records a failure and goes on, so one run
# shows every broken check.
step() {
  local name=$1; shift
  section "$name"
  local rc=0
  set +e
  ( set -e; "$@" )
  rc=$?
  set -e
  if [[ $rc -ne 0 ]]; then
    echo "test: step '$name' failed (exit $rc)"
    failed+=("$name")
  fi
}

# A check that keeps one core busy runs beside the next steps (each keeping one core busy too):
# start_beside starts it, finish_beside waits for it and reports it as a step, output and all.
beside_name="" beside_fn="" beside_pid="" beside_out="" beside_start=0
start_beside() {
  beside_name=$1 beside_fn=$2 beside_out=$(mktemp) beside_start=$SECONDS
  echo "test: '$beside_name' runs beside the next steps; its output follows them"
  ( set -e; "$beside_fn" ) > "$beside_out" 2>&1 &
  beside_pid=$!
}
finish_beside() {
  local rc=0
  wait "$beside_pid" || rc=$?
  step "$beside_name (ran beside the steps above, $((SECONDS - beside_start)) s)" report_beside "$beside_out" "$rc"
}
report_beside() { cat "$1"; rm -f "$1"; return "$2"; }

# --- Dependencies -------------------------------------------------------------------------
# Groups of scripts/install-deps.sh the tests need; add a group here when a step needs it.
DEP_GROUPS=(build window web fuzz package)
section "Dependencies: ${DEP_GROUPS[*]}"
scripts/install-deps.sh "${DEP_GROUPS[@]}" || { echo "test: cannot install the dependencies"; exit 1; }

# --- Build --------------------------------------------------------------------------------
# Nothing below can run without a build, so a failure here stops at once.
# The tested build is gcc with warnings as errors (preset strict, build/strict).
section "Build (preset strict: gcc, warnings as errors, -j$jobs)"
cmake --preset strict || { echo "test: configuring failed"; exit 1; }
cmake --build --preset strict -j "$jobs" || { echo "test: the build failed"; exit 1; }
bin=build/strict/faretown

# --- Unit and scene tests -----------------------------------------------------------------
step "Unit and scene tests (ctest)" ctest --preset strict --output-on-failure -j "$jobs"

step "Install and Debian package (cmake --install, cpack, lintian, apt install and remove)" scripts/package_test.sh build/strict

# clang finds other warnings than gcc; compiling is enough, the gcc build's tests cover behaviour.
clang_build() {
  cmake --preset strict-clang
  cmake --build --preset strict-clang -j "$jobs"
}
step "Compile with clang, warnings as errors (preset strict-clang)" clang_build

# --- Further checks -----------------------------------------------------------------------
# Append new sections here, e.g.
#   browser_test() { ...; }
#   step "Browser test" browser_test

# The page server against links, folders and files replaced while it serves (Node only, no build).
step "Page server (node --test web/test/serve-test.mjs)" node --test web/test/serve-test.mjs

# --- The web page in a browser --------------------------------------------------------------
# Builds the WebAssembly page and plays it in Debian's Chromium as a phone would (touch, pinch,
# save in localStorage, reload); leaves build/web/browser-test.png.
browser_test() {
  if [[ ! -x /usr/bin/chromium ]]; then
    echo "skipped: /usr/bin/chromium is not installed (scripts/install-deps.sh web)"
    return 0
  fi
  JOBS=$(( jobs > 4 ? 4 : jobs )) scripts/serve-web.sh --build-only
  node web/test/browser-test.mjs build/web/page
}
step "Browser test (web page in Chromium)" browser_test

# The page after its first visit: kept by its service worker, it comes up with the server gone and
# the network cut, and a new build served replaces it. Uses the page built by the step above.
# Runs a page test (node SCRIPT build/web/page ARGS...) when Chromium and the page the browser
# test built are there; says it skipped otherwise.
page_test() {
  if [[ ! -x /usr/bin/chromium || ! -f build/web/page/sw.js ]]; then
    echo "skipped: needs /usr/bin/chromium and the page built by the browser test"
    return 0
  fi
  local script=$1; shift
  node "$script" build/web/page "$@"
}
offline_test() { page_test web/test/offline-test.mjs; }
step "Offline test (the page with the network cut, then a new build)" offline_test

# A save carried both ways between the page's pause menu and the desktop's --export-save and
# --import-save, and a damaged file refused. Uses the page built by the browser test.
carry_test() { page_test web/test/carry-test.mjs "$bin"; }
step "Saves carried between the page and the desktop" carry_test

# Earnings while away on a phone's page: at start, and after the page was hidden (a moved clock).
away_page_test() { page_test web/test/away-test.mjs; }
step "Earnings while away on the page (start, hidden and shown)" away_page_test

# A run recorded on the page plays the same on the desktop: the page's headless build (made by the
# browser test's web build) records the demo under Node.js, the desktop build replays it, and every
# digest must agree. docs/robustness.md says what keeps the two alike.
page_replay_test() {
  if [[ ! -f build/web/node/faretown.js ]]; then
    echo "skipped: needs build/web/node/faretown.js from the browser test's web build"
    return 0
  fi
  scripts/replay_test.sh --page build/web/node/faretown.js "$bin" 3600 4242 60
}
# One core for the page's recording and its replay, the other for the two checks after it.
start_beside "Page and desktop play one recording alike (3600 game seconds)" page_replay_test

# --- Robustness: saves, replays, readers, long play -----------------------------------------
# docs/robustness.md says what each checks and gives the longer runs.
kill_test() { scripts/kill_test.sh "$bin" 300 120; }
step "Save survives SIGKILL at random moments (300 kills)" kill_test
step "Earnings while away are paid once or not at all through SIGKILL (60 kills)" scripts/away_kill_test.sh "$bin" 60

# The demo from a fresh save reaches the first eight goals within an hour of play; the dump and
# the save agree on where the chain stands.
goals_test() {
  local d; d=$(mktemp -d)
  "$bin" --headless --autoplay --seconds 3600 --seed 4 --data-dir "$d" --dump-state "$d/dump.json" > /dev/null
  node -e '
    const fs = require("fs");
    const dump = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
    const saved = /^goal int (\d+)$/m.exec(fs.readFileSync(process.argv[2], "utf8"));
    console.log(`goals: ${dump.goal.index} reached in 3600 s, now "${dump.goal.text}"`);
    if (dump.goal.index < 8) process.exit(1);
    if (!saved || Number(saved[1]) !== dump.goal.index) process.exit(1);
  ' "$d/dump.json" "$d/prefs.txt"
  rm -rf "$d"
}
step "The demo reaches eight goals in an hour from a fresh save" goals_test

replay_test() { scripts/replay_test.sh "$bin" 600 5 60; }
step "Recorded demo replays to the same state (600 game seconds)" replay_test
finish_beside

fuzz_test() { JOBS=$(( jobs > 4 ? 4 : jobs )) scripts/fuzz.sh 30; }
step "Fuzz the save and input script readers (30 s each)" fuzz_test

soak_test() { JOBS=$(( jobs > 4 ? 4 : jobs )) scripts/soak.sh 3600 2; }
step "Soak under ASan and UBSan with invariants (2 game-hours)" soak_test

# --- Summary ------------------------------------------------------------------------------
section "Summary"
for t in "${times[@]}"; do printf 'test: %5ss  %s\n' "${t%% *}" "${t#* }"; done
echo "test: $((SECONDS / 60)) min $((SECONDS % 60)) s in all on $(nproc) cores"
if [[ ${#failed[@]} -ne 0 ]]; then
  echo "test: FAILED: ${failed[*]}"
  exit 1
fi
echo "test: all steps passed"
