#!/usr/bin/env bash
# Builds Fare Town and plays it: in a window when there is a display and the build has one,
# otherwise a two-minute self-playing headless run. Extra arguments go to faretown.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}; (( jobs > 8 )) && jobs=8

scripts/install-deps.sh build window
cmake --preset default
cmake --build --preset default --target faretown -j "$jobs"

bin=build/default/faretown
# The window library is built only when the renderer is part of this build.
has_window_build() {
  grep -q '/ft_window\.dir$' build/default/CMakeFiles/TargetDirectories.txt 2>/dev/null
}

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && has_window_build; then
  exec "$bin" "$@"
fi

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running faretown --headless --autoplay --seconds 120"
else
  echo "play: this build has no window; running faretown --headless --autoplay --seconds 120"
fi
exec "$bin" --headless --autoplay --seconds 120 "$@"
