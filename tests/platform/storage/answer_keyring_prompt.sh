#!/bin/sh
# Answers the keyring's password prompt on the private display of run_with_keyring.sh --prompt
# as a person would: "unlock" types the throw-away keyring's password and presses Return,
# "cancel" presses Escape. Waits for the prompt's window (at most 30 s).
set -eu
how="$1"
window=$(timeout 30 xdotool search --sync --onlyvisible --class gcr-prompter | head -n 1)
[ -n "$window" ] || { echo "no prompt window" >&2; exit 1; }
xdotool windowfocus --sync "$window"
case "$how" in
  unlock)
    xdotool type --window "$window" --delay 30 "qm-test-keyring"
    xdotool key --window "$window" Return
    ;;
  cancel) xdotool key --window "$window" Escape ;;
  *) echo "unlock or cancel" >&2; exit 2 ;;
esac
