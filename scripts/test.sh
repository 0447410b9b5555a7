#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test, then builds
# again with AddressSanitizer + UndefinedBehaviorSanitizer and runs them there too.
# Needs no display: widget tests use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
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

echo "== fuzz the readers of outside input (.fbz, .xlsx, directory-service lines, counting-device files)"
# libFuzzer with ASan + UBSan, a bounded time per target (HEMU_FUZZ_SECONDS, default 30).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEMU_WERROR=ON \
  -DHEMU_FUZZ=ON >/dev/null
ninja -C build-fuzz -j"$jobs"
for target in fbz excel dirline countfile; do
  corpus=$(mktemp -d)
  cp fuzz/corpus/"$target"/* "$corpus"/
  if ! build-fuzz/fuzz/fuzz_"$target" -max_total_time="${HEMU_FUZZ_SECONDS:-30}" -rss_limit_mb=2048 \
    -timeout=10 "$corpus" >"$corpus.log" 2>&1; then
    tail -n 40 "$corpus.log"
    echo "fuzz_$target found a fault; the input that shows it is in the working folder (crash-*)"
    exit 1
  fi
  echo "fuzz_$target: $(tail -n 1 "$corpus.log")"
  rm -rf "$corpus" "$corpus.log"
done

echo "== build and test under ASan + UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHEMU_WERROR=ON -DHEMU_SANITIZE=ON -DHEMU_BUILD_BENCH=OFF >/dev/null
ninja -C build-asan -j"$jobs"
# The Firebird client keeps allocations for the process lifetime; leak reports would be noise.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
echo "== all tests passed"
