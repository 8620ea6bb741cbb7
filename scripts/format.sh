#!/usr/bin/env bash
# Formats the C++ sources with clang-format and the project's .clang-format.
#   scripts/format.sh [FILE...]           formats the files in place (default: every tracked .h and .cpp)
#   scripts/format.sh --check [FILE...]   changes nothing; lists the files that would change, exits 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh format

check=false
if [[ "${1:-}" == --check ]]; then check=true; shift; fi
if [[ $# -gt 0 ]]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi

if ! $check; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
changed=0
for f in "${files[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "$f"
    changed=$((changed + 1))
  fi
done
if [[ $changed -gt 0 ]]; then
  echo "format: $changed file(s) are not formatted; scripts/format.sh formats them" >&2
  exit 1
fi
