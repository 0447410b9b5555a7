#!/usr/bin/env bash
# Builds the Debian packages hemu and hemu-server from a build folder (default: build),
# lists their contents and runs lintian on them (errors fail the script).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEMU_BUILD_TESTS=OFF -DHEMU_BUILD_BENCH=OFF
fi
ninja -C "$build" hemu hemu-admin hemu-dirsvc hemu_package_files
(cd "$build" && cpack -G DEB)
status=0
for deb in "$build"/hemu_*.deb "$build"/hemu-server_*.deb; do
  echo "== $deb"
  dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
  dpkg-deb --contents "$deb"
done
expect() {
  local listing
  listing=$(dpkg-deb --contents "$1")
  grep -q -- "$2" <<<"$listing" || { echo "missing in $1: $2"; status=1; }
}
hemu_deb=$(ls "$build"/hemu_*.deb)
server_deb=$(ls "$build"/hemu-server_*.deb)
for path in ./usr/bin/hemu$ ./usr/bin/hemu-admin$ ./usr/share/hemu/data/DOZUVI.FDB ./usr/share/hemu/data/MUTILDB.FDB \
            ./usr/share/applications/hemu.desktop ./usr/share/icons/hicolor/scalable/apps/hemu.svg \
            ./usr/share/man/man1/hemu-admin.1.gz ./usr/share/hemu/Excel/; do
  expect "$hemu_deb" "$path"
done
for path in ./usr/bin/hemu-dirsvc$ ./usr/lib/systemd/system/hemu-dirsvc.service ./etc/hemu/dirsvc.ini \
            ./usr/share/man/man1/hemu-dirsvc.1.gz; do
  expect "$server_deb" "$path"
done
depends=$(dpkg-deb --field "$hemu_deb" Depends)
echo "hemu Depends: $depends"
grep -q libqt6widgets <<<"$depends" || { echo "hemu: Depends not computed"; status=1; }
if command -v lintian >/dev/null; then
  if lintian --fail-on error "$hemu_deb" "$server_deb"; then echo "lintian: no errors"; else status=1; fi
else
  echo "lintian not installed: skipped"
fi
exit $status
