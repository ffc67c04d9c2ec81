#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang in a build folder of their own and runs each
# for a bounded time over its seed corpus (QUENDLE_FUZZ_SECONDS, default 20), all at once.
# Fails when any of them finds a crash, a leak or a sanitizer report; the input that caused it
# is kept in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${QUENDLE_FUZZ_SECONDS:-20}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DQUENDLE_FUZZ=ON -DQUENDLE_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build build/fuzz --target quendle_fuzzers -j "$(nproc)"

targets=()
for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
mkdir -p build/fuzz/artifacts
# The targets that read files write them in a temporary folder: in memory where there is one,
# so that flushing to disk does not set the pace.
scratch="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
pids=()
for t in "${targets[@]}"; do
  # New inputs go to a folder of the build; the committed seeds are only read.
  mkdir -p "build/fuzz/corpus-run/$t"
  # The back-end target keeps a whole player between inputs; looking for leaks after every
  # input would take most of its time. Leaks are still looked for when it ends.
  extra=()
  [ "$t" = backend_answers ] && extra=(-detect_leaks=0)
  TMPDIR="$scratch" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${extra[@]}" \
      -artifact_prefix="build/fuzz/artifacts/$t-" "build/fuzz/corpus-run/$t" "fuzz/corpus/$t" \
      >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: //p' "build/fuzz/$t.log")
    echo "fuzz_$t: ${runs:-?} inputs in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz_$t FOUND A PROBLEM (build/fuzz/$t.log):"
    grep -E "ERROR|SUMMARY|broken promise|Test unit written" "build/fuzz/$t.log" | head -20 || true
  fi
done
if [ "$failed" = 0 ]; then
  echo "fuzz: ${#targets[@]} passed, 0 failed"
else
  exit 1
fi
