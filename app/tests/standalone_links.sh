#!/usr/bin/env bash
# Which half of a game a program links: the stand-alone program opens the game's play scene by
# its path without the module folder and has none of the hub's scenes; quendle opens it under
# the module folder and has none of the game's stand-alone screens.
set -euo pipefail
alone="$1"; quendle="$2"; content="$3"; scene="$4"; folder="$5"; picker="$6"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
opens() { "$1" --headless --frames 3 --content "$content" --data "$work/$(basename "$1")" --scene "$2" >"$work/out" 2>&1; }
expect_open() { opens "$1" "$2" || { cat "$work/out"; echo "$(basename "$1") did not open $2"; exit 1; }; }
expect_unknown() {
  if opens "$1" "$2"; then echo "$(basename "$1") opened $2"; exit 1; fi
  grep -q "unknown scene" "$work/out" || { cat "$work/out"; exit 1; }
}
expect_open "$alone" "Assets/Scenes/$scene"
expect_unknown "$alone" "Assets/${folder}Scenes/$scene"
expect_unknown "$alone" "LoginScene"
expect_unknown "$alone" "SplashScene"
expect_open "$quendle" "Assets/${folder}Scenes/$scene"
expect_unknown "$quendle" "$picker"
echo "$(basename "$alone") runs its game alone, quendle inside the hub"
