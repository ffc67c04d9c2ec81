#!/usr/bin/env bash
# Makes the short test sounds of the desktop player's tests (WAV and OGG). The content's films are
# drawn by tools/make_films.py. Run from the checkout's root; needs ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/.."
# The desktop player's test sounds: a 0.3 second chime.
sounds=engine/backend/tests/data
mkdir -p "$sounds"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=0.3" \
  -af volume=0.5 -ac 2 -c:a pcm_s16le "$sounds/chime.wav"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=0.3" \
  -af volume=0.5 -ac 2 -c:a libvorbis -q:a 2 "$sounds/chime.ogg"
echo "wrote $sounds/chime.wav and $sounds/chime.ogg"
