#!/usr/bin/env bash
# Checks the sample content, then builds everything and runs every test twice: a normal
# build and one with AddressSanitizer and UndefinedBehaviorSanitizer; then runs the fuzz
# targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
PYTHONDONTWRITEBYTECODE=1 python3 -m unittest discover -s tools/tests
python3 tools/check_content.py
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDLE_WERROR=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

if [ "${QUENDLE_SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENDLE_WERROR=ON -DQUENDLE_SANITIZE=ON \
        -DQUENDLE_BENCHMARKS=OFF >/dev/null
  cmake --build build/asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
fi

if [ "${QUENDLE_SKIP_FUZZ:-0}" != "1" ]; then
  ./scripts/fuzz.sh
fi
