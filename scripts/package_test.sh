#!/usr/bin/env bash
# Checks the install and the Debian package of a configured and built build directory:
#   scripts/package_test.sh BUILD_DIR
#   - `cmake --install` into a scratch prefix lays out the stripped games/faretown, its manual page,
#     the desktop entry, the AppStream metainfo, every icon, the README, copyright and changelog;
#   - desktop-file-validate and `appstreamcli validate` find nothing wrong with the entry and the
#     metainfo, and the changelog names the package's version;
#   - `cpack -G DEB` makes a package that declares its library dependencies and names the build's
#     contact (the cache settings FT_CONTACT_NAME and FT_CONTACT_MAIL) as its Maintainer, in the
#     copyright file and in the changelog, and
#     `lintian --pedantic` finds no error and no warning in it;
#   - as root, and only when no faretown package is installed already: `apt install ./FILE.deb`
#     puts faretown on the PATH with its manual page and desktop entry, the installed program
#     runs, and `apt remove` leaves nothing.
set -euo pipefail

build=${1:?usage: scripts/package_test.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

appstream_id=example.c_seed_8e3a4061.faretown
laid_out=(games/faretown share/man/man6/faretown.6.gz share/applications/faretown.desktop
          "share/metainfo/$appstream_id.metainfo.xml" share/doc/faretown/README.md
          share/doc/faretown/copyright share/doc/faretown/changelog.gz
          share/doc/faretown/docs/saves.md share/icons/hicolor/scalable/apps/faretown.svg)
for size in 16 22 24 32 48 64 128 256 512; do laid_out+=("share/icons/hicolor/${size}x${size}/apps/faretown.png"); done

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in "${laid_out[@]}"; do [[ -e "$work/prefix/$f" ]] || fail "cmake --install did not put $f in place"; done
file "$work/prefix/games/faretown" | grep -q ', stripped' || fail "cmake --install put an unstripped games/faretown in place"
grep -qx 'Exec=faretown' "$work/prefix/share/applications/faretown.desktop" || fail "the desktop entry does not start faretown"

# Each validator prints nothing for a clean file (appstreamcli its summary line only).
complaints=$(desktop-file-validate "$work/prefix/share/applications/faretown.desktop" 2>&1) ||
  fail "desktop-file-validate: $complaints"
[[ -z "$complaints" ]] || fail "desktop-file-validate: $complaints"
# --no-net: the test needs no network. The one note let through: the id's top-level domain,
# "example", is reserved rather than registered, so appstreamcli cannot tell it is one.
appstream=$(appstreamcli validate --pedantic --no-net --no-color "$work/prefix/share/metainfo/$appstream_id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $appstream"
complaints=$(grep -E '^[EWIP]: ' <<< "$appstream" | grep -v '^I: [^ ]*: cid-maybe-not-rdns ' || true)
[[ -z "$complaints" ]] || fail "appstreamcli validate: $complaints"

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/faretown_*.deb)
version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat "$work/prefix/share/doc/faretown/changelog.gz" | sed -n '1s/^faretown (\([^)]*\)).*/\1/p')
[[ "$changelog_version" == "$version" ]] || fail "the changelog's last entry is $changelog_version, the package is $version"
contact_setting() { sed -n "s/^$1:STRING=//p" "$build/CMakeCache.txt"; }
contact="$(contact_setting FT_CONTACT_NAME) <$(contact_setting FT_CONTACT_MAIL)>"
[[ "$(dpkg-deb -f "$deb" Maintainer)" == "$contact" ]] || fail "the package's Maintainer is '$(dpkg-deb -f "$deb" Maintainer)', the build's contact '$contact'"
grep -qxF "Upstream-Contact: $contact" "$work/prefix/share/doc/faretown/copyright" || fail "the copyright file does not name the contact $contact"
zcat "$work/prefix/share/doc/faretown/changelog.gz" | grep -q "^ -- $contact  " || fail "the changelog's entry is not signed by the contact $contact"
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libglfw3* && "$depends" == *libstdc++6* ]] || fail "the package declares too few dependencies: '$depends'"
contents=$(dpkg-deb -c "$deb")
for f in "${laid_out[@]}"; do [[ "$contents" == *"./usr/$f"* ]] || fail "the package lacks /usr/$f"; done

# lintian exits 0 on warnings: its tags are read instead. Overrides, each with its reason, are in
# packaging/lintian-overrides.
# It exits non-zero on errors, which the grep reports.
tags=$(lintian --pedantic --tag-display-limit 0 "$deb" 2>/dev/null || true)
complaints=$(grep -E '^[EW]: ' <<< "$tags" || true)
[[ -z "$complaints" ]] || fail "lintian --pedantic: $complaints"
[[ -z "$tags" ]] || echo "package_test: lintian's notes: $tags"
echo "package_test: $(basename "$deb"), $(stat -c %s "$deb") bytes, lintian, desktop-file-validate and appstreamcli clean; Depends: $depends"

if [[ $(id -u) -ne 0 ]]; then echo "package_test: not root, apt install and remove not tried"; exit 0; fi
if dpkg-query -W faretown >/dev/null 2>&1; then echo "package_test: a faretown package is installed already; apt install and remove not tried"; exit 0; fi
apt_opts=(-y -q -o DPkg::Lock::Timeout=600 --no-install-recommends)
DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" remove faretown >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
hash -r
[[ "$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/games command -v faretown)" == /usr/games/faretown ]] ||
  fail "after apt install faretown is not in /usr/games"
[[ -f /usr/share/applications/faretown.desktop ]] || fail "after apt install there is no desktop entry"
[[ "$(man -w faretown 2>/dev/null)" == /usr/share/man/man6/faretown.6.gz ]] || fail "after apt install man faretown finds no page"
[[ "$(/usr/games/faretown --version)" == "faretown $version" ]] || fail "the installed faretown does not say its version $version"
/usr/games/faretown --headless --seconds 2 --data-dir "$work/data" >/dev/null || fail "the installed faretown does not run"
DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" remove faretown >/dev/null
left=$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | grep -v '/$' | while read -r f; do [[ -e "$f" ]] && echo "$f"; done || true)
[[ -z "$left" ]] || fail "apt remove left files behind: $left"
hash -r
[[ -e /usr/games/faretown ]] && fail "after apt remove /usr/games/faretown is still there"
echo "package_test: apt install put faretown in /usr/games with its manual page and desktop entry; apt remove removed it"
