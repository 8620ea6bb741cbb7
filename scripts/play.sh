#!/usr/bin/env bash
# Builds Fare Town and plays it: in a window when there is a display and the build has one,
# otherwise a two-minute self-playing headless run. The self-playing run plays in a fresh
# temporary data folder (unless --data-dir is given), so the player's save is never touched.
# Extra arguments go to faretown. FARETOWN=path/to/faretown plays that program instead of
# building one.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -n "${FARETOWN:-}" ]]; then
  bin=$FARETOWN
  # Only a build of ours says whether it has a window; that program says so itself if it has none.
  has_window_build() { true; }
else
  jobs=${JOBS:-$(nproc)}; (( jobs > 8 )) && jobs=8
  # What playing needs and no more: the test tools come with scripts/test.sh.
  scripts/install-deps.sh play
  cmake --preset play
  cmake --build --preset play --target faretown -j "$jobs"
  bin=build/play/faretown
  # The window library is built only when the renderer is part of this build.
  has_window_build() {
    grep -q '/ft_window\.dir$' build/play/CMakeFiles/TargetDirectories.txt 2>/dev/null
  }
fi

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && has_window_build; then
  exec "$bin" "$@"
fi

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  why="no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
else
  why="this build has no window"
fi
echo "play: $why; running the self-playing demo, faretown --headless --autoplay --seconds 120," \
  "in a fresh temporary data folder: your save is not touched"
# faretown itself gives a demo without --data-dir a temporary folder and removes it at the end.
exec "$bin" --headless --autoplay --seconds 120 "$@"
