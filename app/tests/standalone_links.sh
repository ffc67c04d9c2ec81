#!/usr/bin/env bash
# Which half of a game a program links. The stand-alone program has its own menus (registered
# without the module folder) and none of the hub's scenes, and its game addresses its content
# without the module folder; quendle has none of the game's stand-alone menus, and there the
# game addresses its content under the module folder. How the game shows where it looks (MODE):
#   path       its play scene is registered under "Assets/{folder}Scenes/{play}"
#   documents  its play scene, opened with no level picked, names the documents it could not find
set -euo pipefail
alone="$1"; quendle="$2"; content="$3"; folder="$4"; picker="$5"; play="$6"; mode="$7"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$1" --headless --frames "$3" --content "$content" --data "$work/$(basename "$1")" --scene "$2" >"$work/out" 2>&1; }
expect_open() { run "$1" "$2" 3 || { cat "$work/out"; echo "$(basename "$1") did not open $2"; exit 1; }; }
expect_unknown() {
  if run "$1" "$2" 3; then echo "$(basename "$1") opened $2"; exit 1; fi
  grep -q "unknown scene" "$work/out" || { cat "$work/out"; exit 1; }
}
expect_open "$alone" "Assets/$picker"
expect_unknown "$alone" "LoginScene"
expect_unknown "$alone" "SplashScene"
expect_unknown "$quendle" "$picker"
case "$mode" in
  path)
    expect_open "$alone" "Assets/Scenes/$play"
    expect_unknown "$alone" "Assets/${folder}Scenes/$play"
    expect_open "$quendle" "Assets/${folder}Scenes/$play"
    ;;
  documents)
    run "$alone" "Scenes/$play" 60 || true
    grep -q "key Assets/Addressable_Resources/" "$work/out" || { cat "$work/out"; echo "alone, the game looked elsewhere"; exit 1; }
    run "$quendle" "Scenes/$play" 60 || true
    grep -q "key Assets/${folder}Addressable_Resources/" "$work/out" || { cat "$work/out"; echo "in the hub, the game looked elsewhere"; exit 1; }
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
echo "$(basename "$alone") runs its game alone, quendle inside the hub"
