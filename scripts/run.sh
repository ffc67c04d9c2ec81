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
cleanup=()
# A scripted session plays on a fresh device against a fresh back-end (its own data folder,
# secret store and back-end database, removed afterwards), so that it runs the same every time.
if [ -z "${QUENDLE_DATA:-}" ] && [[ " $* " == *" --script "* ]]; then
  data=$(mktemp -d "$PWD/build/run-script-XXXXXX")
  export XDG_STATE_HOME="$data/state"
  cleanup+=("$data")
fi
mkdir -p "$data"
trap 'rm -rf "${cleanup[@]}"' EXIT
backend_args=()
films=content/Assets/_PROJECT/Videos/Levels
if [ -x build/release/backend/quendle-backend ]; then
  out="$data/backend.out"
  build/release/backend/quendle-backend --port 0 --db "$data/backend.sqlite" --seed --films "$films" \
    >"$out" 2>"$data/backend.log" &
  backend_pid=$!
  trap 'kill $backend_pid 2>/dev/null || true; rm -rf "${cleanup[@]}"' EXIT
  for _ in $(seq 1 100); do
    grep -q "listening on" "$out" 2>/dev/null && break
    sleep 0.05
  done
  address=$(sed -n 's/^listening on \(.*\)$/\1/p' "$out" | head -1)
  if [ -n "$address" ]; then
    backend_args=(--backend "http://$address")
    # The level films come from the back-end just started: its address goes into the video
    # links of a copy of the settings file (the user's own settings kept), used for this run.
    settings="$data/quendle.json"
    run_settings="$data/run-settings.json"
    if /usr/bin/python3 - "$settings" "$run_settings" "http://$address/films/" "$films" <<'PY'
import json, pathlib, sys
source, target, base, films = sys.argv[1:5]
path = pathlib.Path(source)
settings = json.loads(path.read_text()) if path.is_file() else {}
links = settings.setdefault("videoLinks", {})
for film in sorted(pathlib.Path(films).glob("*.mp4")):
    links[film.stem] = base + film.name
pathlib.Path(target).write_text(json.dumps(settings, indent=2) + "\n")
PY
    then
      [[ " $* " == *" --settings "* ]] || backend_args+=(--settings "$run_settings")
    fi
  fi
fi
build/release/app/quendle --content content --data "$data" "${backend_args[@]}" "$@"
