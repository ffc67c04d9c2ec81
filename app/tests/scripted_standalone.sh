#!/usr/bin/env bash
# A game's stand-alone program in a whole scripted session, headless on a fresh data folder:
# the printed scene changes must reach every scene named after the arguments, the level's score
# file must be kept in the local player's folder, and nothing may be queued for a back-end. A
# session script that ends in ".py" writes the session from the content (its level's words).
set -euo pipefail
program="$1"; content="$2"; script="$3"; score="$4"; shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ "$script" == *.py ]]; then
  python3 "$script" "$content" >"$work/session.script"
  script="$work/session.script"
fi
"$program" --headless --content "$content" --data "$work/data" --script "$script" --seconds 1200 | tee "$work/run.out"
for scene in "$@"; do
  grep -qx "scene: $scene" "$work/run.out" || { echo "never reached $scene"; exit 1; }
done
compgen -G "$work/data/learner/${score}_*.json" >/dev/null || { echo "no score file ${score}_*.json"; ls -R "$work/data"; exit 1; }
[ ! -e "$work/data/Queue.dat" ] || { echo "an upload was queued for a back-end"; exit 1; }
echo "the scripted session reached $* and kept its score file"
