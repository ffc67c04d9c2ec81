#!/bin/sh
# Runs a command inside a D-Bus session of its own with GNOME Keyring's Secret Service, its
# keyring in a temporary home that is removed afterwards, so that a test can use a real
# Secret Service without touching the keyring of the person running it.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/quendle-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/run" QUENDLE_TEST_KEYRING_HOME="$home"
unset DISPLAY WAYLAND_DISPLAY
# The keyring is made and unlocked with a password given on standard input, so that no prompt
# is shown; the daemon runs in the foreground so that it ends with the command.
dbus-run-session -- sh -c '
  printf "keyring-test" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
  keyring=$!
  trap "kill $keyring 2>/dev/null || true" EXIT
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || { echo "no Secret Service came up in 10 s" >&2; exit 1; }
    sleep 0.05
  done
  "$@"' sh "$@"
