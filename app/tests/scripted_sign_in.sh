#!/usr/bin/env bash
# A whole scripted session: the local back-end on a free loopback port, then quendle headless
# running the script; the printed scene changes must reach every scene named after the script
# (by default those of a learner's sign-in: the splash, sign-in, introduction and her map).
set -euo pipefail
quendle="$1"; backend="$2"; script="$3"; shift 3
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(SplashScene LoginScene LevelIntroScene Stage1LevelSelectScene)
content="$(cd "$(dirname "$0")/../.." && pwd)/content"  # the checkout's sample content
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
"$backend" --port 0 --db "$work/backend.sqlite" --seed >"$work/backend.out" 2>"$work/backend.err" &
pid=$!
for _ in $(seq 1 200); do
  grep -q "listening on" "$work/backend.out" 2>/dev/null && break
  sleep 0.05
done
address=$(sed -n 's/^listening on \(.*\)$/\1/p' "$work/backend.out" | head -1)
[ -n "$address" ] || { echo "the back-end did not start"; cat "$work/backend.err"; exit 1; }
env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR XDG_STATE_HOME="$work/state" "$quendle" --headless --content "$content" --data "$work/data" --backend "http://$address" --script "$script" \
  --seconds 120 | tee "$work/run.out"
for scene in "${scenes[@]}"; do
  grep -qx "scene: $scene" "$work/run.out" || { echo "never reached $scene"; exit 1; }
done
if grep -q "ann-pass-1" "$work/run.out"; then echo "the password was printed"; exit 1; fi
echo "the scripted session reached ${scenes[*]}"
