#!/usr/bin/env bash
# The program's start-up with a settings file: a staging build shows "STAGING " before its
# version and the help text of the settings, and what a killed write left in the data folder
# is swept away.
set -euo pipefail
quendle="$1"; script="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/ann/stage1"
cat >"$work/settings.json" <<'JSON'
{"releaseBuild": false, "supportEmail": "help@school.test", "supportWebSite": "https://help.school.test"}
JSON
printf 'partial' >"$work/data/Queue.dat.tmp-0123456789ab"
printf 'partial' >"$work/data/ann/stage1/GameScoreData.dat.tmp-abcdef012345"
env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR XDG_STATE_HOME="$work/state" "$quendle" --headless --data "$work/data" --settings "$work/settings.json" \
  --backend http://127.0.0.1:1 --script "$script" --seconds 30 | tee "$work/run.out"
for left in Queue.dat.tmp-0123456789ab ann/stage1/GameScoreData.dat.tmp-abcdef012345; do
  [ ! -e "$work/data/$left" ] || { echo "the interrupted write $left was not swept"; exit 1; }
done
echo "start-up checks passed"
