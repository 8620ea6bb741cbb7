#!/usr/bin/env bash
# Installs the Debian packages Fare Town needs, only those not installed yet.
#   scripts/install-deps.sh GROUP...     groups: play build window web fuzz package format
# play is what building and playing the game needs (scripts/play.sh); the others add the tools of
# the tests, benchmarks and checks.
# As root it runs apt-get; otherwise it prints the apt-get line to run and exits 1.
set -euo pipefail

# The package lists, one group each. Add packages here.
declare -A PACKAGES=(
  [play]="g++ cmake make pkg-config libopenal-dev libglfw3-dev libgl-dev libgles-dev libstb-dev fonts-dejavu-core libgl1-mesa-dri"
  [build]="g++ cmake make pkg-config libgtest-dev libbenchmark-dev libopenal-dev sox"
  [window]="libglfw3-dev libgl-dev libgles-dev libstb-dev fonts-dejavu-core xvfb xauth libgl1-mesa-dri mesa-utils"
  [web]="emscripten nodejs npm chromium"
  [fuzz]="clang libclang-rt-14-dev"
  [package]="dpkg-dev file nodejs lintian desktop-file-utils appstream man-db"
  [format]="clang-format"
)
GROUP_ORDER=(play build window web fuzz package format)

usage() {
  echo "usage: scripts/install-deps.sh GROUP...   (groups: ${GROUP_ORDER[*]})" >&2
  exit 2
}

[[ $# -gt 0 ]] || usage
wanted=()
for group in "$@"; do
  [[ -n "${PACKAGES[$group]+set}" ]] || { echo "install-deps: unknown group '$group'" >&2; usage; }
  read -r -a list <<< "${PACKAGES[$group]}"
  wanted+=("${list[@]}")
done

# Node.js from another source (with its own npm) conflicts with Debian's npm: a command that is
# already on PATH stands for its package.
declare -A COMMAND_OF=([nodejs]=node [npm]=npm)

is_installed() {
  if [[ -n "${COMMAND_OF[$1]+set}" ]] && command -v "${COMMAND_OF[$1]}" >/dev/null; then return 0; fi
  [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" == installed ]]
}

missing=()
for pkg in "${wanted[@]}"; do
  if ! is_installed "$pkg" && [[ " ${missing[*]:-} " != *" $pkg "* ]]; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "install-deps: missing packages: ${missing[*]}; install them with:" >&2
  echo "sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# Wait for another apt run instead of failing on its lock.
apt_opts=(-o DPkg::Lock::Timeout=600 -q)
apt-get "${apt_opts[@]}" update
apt-get "${apt_opts[@]}" install -y --no-install-recommends "${missing[@]}"
