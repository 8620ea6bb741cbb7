#!/usr/bin/env bash
# The self-playing fallback of scripts/play.sh leaves the player's save alone. With no display and
# a home of its own holding a save with money to spend (so the demo buys), once with the save under
# ~/.local/share and once under $XDG_DATA_HOME, the demo plays, says where, and afterwards every
# byte of the player's data folder is as before, with nothing added, and the demo's folder is gone.
#   scripts/play_test.sh FARETOWN
set -euo pipefail

bin=$(realpath "${1:?usage: scripts/play_test.sh FARETOWN}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-play-test-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "play_test: $*" >&2; exit 1; }

for place in home xdg; do
  home="$work/$place/home"
  xdg=""
  saves="$home/.local/share/faretown"
  if [[ $place == xdg ]]; then
    xdg="$work/$place/data"
    saves="$xdg/faretown"
  fi
  mkdir -p "$saves" "$work/$place/tmp"
  printf 'faretown-prefs 1\nfirstRideDone int 0\ntotalMoney float 5000\nend\n' > "$saves/prefs.txt"
  cp -a "$saves" "$work/$place/before"

  env -u DISPLAY -u WAYLAND_DISPLAY -u FARETOWN_DATA_DIR HOME="$home" XDG_DATA_HOME="$xdg" \
    TMPDIR="$work/$place/tmp" FARETOWN="$bin" "$here/play.sh" > "$work/$place/out" 2>&1 ||
    { cat "$work/$place/out"; fail "$place: play.sh failed"; }

  out="$work/$place/out"
  grep -q '^play: no display .*in a fresh temporary data folder: your save is not touched$' "$out" ||
    { cat "$out"; fail "$place: play.sh does not say where the demo plays"; }
  grep -q "^faretown: the demo plays in a fresh data folder, $work/$place/tmp/faretown-demo-" "$out" ||
    { cat "$out"; fail "$place: faretown does not say where the demo plays"; }
  grep -q '^autoplay: ' "$out" || { cat "$out"; fail "$place: the demo did not play"; }
  diff -r "$work/$place/before" "$saves" || fail "$place: the demo changed the player's data folder"
  [[ -z "$(ls -A "$work/$place/tmp")" ]] || fail "$place: the demo's folder was left behind"
  echo "play_test: $place: the save is as it was"
done
