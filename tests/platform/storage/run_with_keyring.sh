#!/bin/sh
# Runs a test program inside a private D-Bus session with an unlocked GNOME Keyring
# (Secret Service), in a throw-away home folder. Exit code 77 (skipped) when the
# tools are not installed.
#
#   run_with_keyring.sh PROGRAM ARGS...            the keyring unlocked
#   run_with_keyring.sh --prompt PROGRAM ARGS...   also a private X display on which the
#       keyring's own password prompt shows (gcr-prompter); QM_KEYRING_ANSWER names the
#       helper that answers it as a person would (answer_keyring_prompt.sh, over xdotool)
set -eu
prompt=0
if [ "${1:-}" = "--prompt" ]; then prompt=1; shift; fi
tools="dbus-run-session gnome-keyring-daemon"
[ "$prompt" -eq 1 ] && tools="$tools Xvfb xdotool"
for tool in $tools; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/home/.local/share"
export QM_REAL_KEYRING=1
if [ "$prompt" -eq 1 ]; then
  # A display of its own, so the keyring's prompt (and nothing else) shows there.
  display=$((100 + $$ % 800))
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  i=0
  while [ ! -S "/tmp/.X11-unix/X$display" ] && [ "$i" -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  [ -S "/tmp/.X11-unix/X$display" ] || { echo "skipped: the private display did not start"; exit 77; }
  export DISPLAY=":$display"
  export QM_KEYRING_ANSWER="$(cd "$(dirname "$0")" && pwd)/answer_keyring_prompt.sh"
fi
# The whole run's limit: 120 s, scaled by QM_TEST_WAIT_SCALE (default 3) as the tests' bounded
# waits are, so a loaded machine gets the time it needs; CTest's own limit is only the ceiling.
limit=$(awk -v s="${QM_TEST_WAIT_SCALE:-3}" 'BEGIN { if (s + 0 < 1) s = 3; printf "%d", 120 * s }')
# The keyring needs a non-empty password, or it would ask for one; it only protects
# this throw-away keyring.
timeout "$limit" dbus-run-session -- sh -c '
  printf "%s" "qm-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  "$@"
' sh "$@"
