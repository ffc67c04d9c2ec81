#!/usr/bin/env bash
# Rebuilds all the sample content under content/ with one command, then checks it: the games'
# documents and the media they name (build_content.py), Handwriting's letters, the hub's
# pictures and settings, each play scene's own pictures and clips, and the sample films.
# Each tool remakes only what is missing, out of date, or refused by the check; delete a file
# to have it made again. Run from anywhere; needs the Debian packages the README lists.
set -euo pipefail
cd "$(dirname "$0")/.."
export PYTHONDONTWRITEBYTECODE=1
py=/usr/bin/python3
$py tools/build_content.py
$py tools/hw_letters.py
for tool in hub_content wb_play_content sns_play_content sm_play_content mm_play_content; do
  $py "tools/$tool.py"
done
# The films take a while to encode: made only when the check finds one missing or refused.
problems=$(python3 tools/check_content.py || true)
if grep -q '\.mp4' <<<"$problems"; then
  ./tools/make_sample_clips.sh
fi
python3 tools/check_content.py
