#!/usr/bin/env bash
# Builds a program and runs it with the sample content. By default that is quendle, against
# the local back-end; a game's stand-alone program named first runs alone, without one:
#   ./scripts/run.sh                                   # quendle
#   ./scripts/run.sh quendle-soundsandsymbols          # Sounds and Symbols alone
# Further arguments go to the program (for example --headless --seconds 10).
set -euo pipefail
cd "$(dirname "$0")/.."
program=quendle
case "${1:-}" in
  quendle|quendle-wordbuilder|quendle-soundsandsymbols|quendle-soundmanipulation) program="$1"; shift ;;
esac
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [ "$program" != quendle ]; then
  cmake --build build/release -j "$(nproc)" --target "$program"
  data="${QUENDLE_DATA:-$PWD/build/run-data-$program}"
  mkdir -p "$data"
  exec "build/release/app/$program" --content content --data "$data" "$@"
fi

cmake --build build/release -j "$(nproc)" --target quendle $( [ -d backend ] && echo quendle-backend )
data="${QUENDLE_DATA:-$PWD/build/run-data}"
mkdir -p "$data"
backend_args=()
if [ -x build/release/backend/quendle-backend ]; then
  out="$data/backend.out"
  build/release/backend/quendle-backend --port 0 --db "$data/backend.sqlite" --seed >"$out" 2>"$data/backend.log" &
  backend_pid=$!
  trap 'kill $backend_pid 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    grep -q "listening on" "$out" 2>/dev/null && break
    sleep 0.05
  done
  address=$(sed -n 's/^listening on \(.*\)$/\1/p' "$out" | head -1)
  [ -n "$address" ] && backend_args=(--backend "http://$address")
fi
build/release/app/quendle --content content --data "$data" "${backend_args[@]}" "$@"
