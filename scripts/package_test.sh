#!/usr/bin/env bash
# Checks the install and the Debian package of a configured and built build directory:
#   scripts/package_test.sh BUILD_DIR
#   - `cmake --install` into a scratch prefix lays out bin/faretown, the desktop entry, every icon,
#     the README and the licence;
#   - `cpack -G DEB` makes a package that declares its library dependencies;
#   - as root, and only when no faretown package is installed already: `dpkg -i` puts faretown on
#     the PATH with its desktop entry, the installed program runs, and `dpkg -r` leaves nothing.
set -euo pipefail

build=${1:?usage: scripts/package_test.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

laid_out=(bin/faretown share/applications/faretown.desktop share/doc/faretown/README.md
          share/doc/faretown/LICENSE)
for size in 48 64 128 256 512; do laid_out+=("share/icons/hicolor/${size}x${size}/apps/faretown.png"); done

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in "${laid_out[@]}"; do [[ -e "$work/prefix/$f" ]] || fail "cmake --install did not put $f in place"; done
grep -qx 'Exec=faretown' "$work/prefix/share/applications/faretown.desktop" || fail "the desktop entry does not start faretown"

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/faretown_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libglfw3* && "$depends" == *libstdc++6* ]] || fail "the package declares too few dependencies: '$depends'"
contents=$(dpkg-deb -c "$deb")
for f in "${laid_out[@]}"; do [[ "$contents" == *"./usr/$f"* ]] || fail "the package lacks /usr/$f"; done
echo "package_test: $(basename "$deb"), $(stat -c %s "$deb") bytes, Depends: $depends"

if [[ $(id -u) -ne 0 ]]; then echo "package_test: not root, dpkg -i and -r not tried"; exit 0; fi
if dpkg-query -W faretown >/dev/null 2>&1; then echo "package_test: a faretown package is installed already; dpkg -i and -r not tried"; exit 0; fi
dpkg -i "$deb" >/dev/null
trap 'dpkg -r faretown >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
[[ "$(command -v faretown)" == /usr/bin/faretown ]] || fail "after dpkg -i faretown is not on the PATH"
[[ -f /usr/share/applications/faretown.desktop ]] || fail "after dpkg -i there is no desktop entry"
faretown --headless --seconds 2 --data-dir "$work/data" >/dev/null || fail "the installed faretown does not run"
dpkg -r faretown >/dev/null
left=$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | grep -v '/$' | while read -r f; do [[ -e "$f" ]] && echo "$f"; done || true)
[[ -z "$left" ]] || fail "dpkg -r left files behind: $left"
hash -r
command -v faretown >/dev/null && fail "after dpkg -r faretown is still on the PATH"
echo "package_test: dpkg -i put faretown on the PATH with a desktop entry; dpkg -r removed it"
