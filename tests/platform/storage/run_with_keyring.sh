#!/bin/sh
# Runs a test program inside a private D-Bus session with an unlocked GNOME Keyring
# (Secret Service), in a throw-away home folder. Exit code 77 (skipped) when the
# tools are not installed.
set -eu
for tool in dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/home/.local/share"
export QM_REAL_KEYRING=1
# The keyring needs a non-empty password, or it would ask for one; it only protects
# this throw-away keyring.
dbus-run-session -- sh -c '
  printf "%s" "qm-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  "$@"
' sh "$@"
