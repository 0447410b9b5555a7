#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test, then builds
# again with AddressSanitizer + UndefinedBehaviorSanitizer and runs them there too.
# Needs no display: widget tests use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
export HEMU_FAST_HASH=1
jobs=$(nproc)

echo "== clang-format check"
files=$(git ls-files '*.cpp' '*.h')
if [ -n "$files" ]; then
  clang-format --dry-run --Werror $files
fi

echo "== build and test (warnings are errors)"
cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHEMU_WERROR=ON >/dev/null
ninja -C build-ci -j"$jobs"
scripts/servers.sh start build-ci || echo "servers not started: the tests that need them are skipped"
trap 'scripts/servers.sh stop' EXIT
ctest --test-dir build-ci --output-on-failure -j"$jobs" --timeout 300

echo "== Debian packages (contents, computed Depends, lintian)"
scripts/package.sh build-ci

echo "== build and test under ASan + UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHEMU_WERROR=ON -DHEMU_SANITIZE=ON -DHEMU_BUILD_BENCH=OFF >/dev/null
ninja -C build-asan -j"$jobs"
# The Firebird client keeps allocations for the process lifetime; leak reports would be noise.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
echo "== all tests passed"
