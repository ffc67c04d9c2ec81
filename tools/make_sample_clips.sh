#!/usr/bin/env bash
# Makes the sample clips: the start-up splash, the games' tutorial films and Sound Manipulation's
# reward video when it runs alone (ffmpeg's test sources with a drawn title and a soft tone, H.264
# and AAC at 30 frames a second), each with its "<clip>.length" file in seconds as the asset store
# reads it, and the short test sounds of the desktop player's tests (WAV and OGG). Run from the
# checkout's root; needs ffmpeg and the SIL Andika font (scripts/install-deps.sh installs both).
set -euo pipefail
cd "$(dirname "$0")/.."
font=/usr/share/fonts/truetype/andika/Andika-Bold.ttf
[ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
fps=30

# clip FILE SECONDS VIDEO-SOURCE TITLE TONE-HZ
clip() {
  local file=$1 seconds=$2 source=$3 title=$4 tone=$5
  mkdir -p "$(dirname "$file")"
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "${source}:d=${seconds}:r=${fps}" \
    -f lavfi -i "sine=frequency=${tone}:sample_rate=44100:duration=${seconds}" \
    -filter_complex "[0:v]drawtext=fontfile=${font}:text='${title}':fontsize=64:fontcolor=white:borderw=4:bordercolor=0x2d365c:x=(w-text_w)/2:y=(h-text_h)/2,format=yuv420p[v];[1:a]volume=0.3,afade=t=in:d=0.3,afade=t=out:st=$(awk "BEGIN{print $seconds - 0.5}"):d=0.5[a]" \
    -map "[v]" -map "[a]" -frames:v $((seconds * fps)) \
    -c:v libx264 -profile:v baseline -preset veryslow -crf 32 -g 60 -bf 0 -refs 1 \
    -c:a aac -b:a 48k -ac 2 -movflags +faststart "$file"
  printf '%s\n' "$seconds" > "$file.length"
  echo "wrote $file ($(stat -c %s "$file") bytes, $((seconds * fps)) frames)"
}

clip content/Assets/_PROJECT/Videos/SplashVideo.mp4 3 \
  "gradients=s=640x360:c0=0x8fd3fe:c1=0xffd166:c2=0xff9f43:nb_colors=3:speed=0.03" "Quendle" 523
wb=content/Assets/Submodules/QDL_WB/Resources_moved/Videos
clip $wb/wordbuilding_tutorial1.mp4 4 "testsrc2=s=640x360" "Count the sounds!" 440
clip $wb/wordbuilding_tutorial2.mp4 4 "testsrc2=s=640x360" "Clap the word!" 494
clip $wb/wordbuilding_tutorial3.mp4 4 "testsrc2=s=640x360" "Build the word!" 523
clip $wb/wordbuilding_tutorial4.mp4 4 "testsrc2=s=640x360" "Spell the word!" 587
clip content/Assets/Submodules/QDL_SnS/Addressable_Resources/Videos/sns_tutorial.mp4 4 \
  "testsrc2=s=640x360" "Pop the bubbles!" 659
clip content/Assets/Submodules/QDL_SM/Addressable_Resources/Videos/SMTutorial.mp4 4 \
  "testsrc2=s=640x360" "Change one sound!" 392
clip content/Assets/Submodules/QDL_SM/Addressable_Resources/Videos/SMReward.mp4 3 \
  "gradients=s=640x360:c0=0x9be7a0:c1=0xffe066:c2=0x7cc6fe:nb_colors=3:speed=0.05" "Well done!" 660

# The desktop player's test sounds: a 0.3 second chime.
sounds=engine/backend/tests/data
mkdir -p "$sounds"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=0.3" \
  -af volume=0.5 -ac 2 -c:a pcm_s16le "$sounds/chime.wav"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=0.3" \
  -af volume=0.5 -ac 2 -c:a libvorbis -q:a 2 "$sounds/chime.ogg"
echo "wrote $sounds/chime.wav and $sounds/chime.ogg"
