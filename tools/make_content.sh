#!/usr/bin/env bash
# Rebuilds all the sample content under content/ with one command, then checks it: the games'
# documents and the media they name (build_content.py), Handwriting's letters, the hub's
# pictures and settings, each play scene's own pictures and clips, Zov's frames, and the films
# (drawn from that content and spoken).
# Each tool remakes only what is missing, out of date, or refused by the check; delete a file
# to have it made again. Run from anywhere; needs the Debian packages the README lists.
set -euo pipefail
cd "$(dirname "$0")/.."
export PYTHONDONTWRITEBYTECODE=1
py=/usr/bin/python3
$py tools/build_content.py
$py tools/hw_letters.py
for tool in hub_content hub_pictures hub_sounds wb_play_content sns_play_content sm_play_content mm_play_content zov_content; do
  $py "tools/$tool.py"
done
# The films come last: they are drawn from the pictures and clips above.
$py tools/make_films.py
[ -f engine/backend/tests/data/chime.ogg ] || ./tools/make_sample_clips.sh
python3 tools/check_content.py
