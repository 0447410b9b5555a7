#!/usr/bin/env bash
# Installs what is missing, builds the program, prepares a program folder with a ready
# demo account set (single-user edition) and starts 禾木进销存高级版.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEMU_BUILD_TESTS=OFF -DHEMU_BUILD_BENCH=OFF >/dev/null
ninja -C build-release hemu hemu-admin

home="${HEMU_HOME:-$root/out/hemu}"
mkdir -p "$home"
build-release/tools/admin/hemu-admin --home "$home" init
sets=$(build-release/tools/admin/hemu-admin --home "$home" list)
if ! grep -q '^demo' <<<"$sets"; then
  build-release/tools/admin/hemu-admin --home "$home" demo demo
fi

export HEMU_HOME="$home"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1366x768x24" build-release/src/app/hemu
fi
exec build-release/src/app/hemu
