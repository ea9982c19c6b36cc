#!/bin/sh
# Answers the keyring's password prompt on the private display of run_with_keyring.sh --prompt
# as a person would: "unlock" types the throw-away keyring's password and presses Return,
# "cancel" presses Escape. Waits for the prompt's window to show (at most 30 s, scaled by
# QM_TEST_WAIT_SCALE as the tests' other bounded waits are), then for it to take the focus.
set -eu
how="$1"
limit=$(awk -v s="${QM_TEST_WAIT_SCALE:-3}" 'BEGIN { if (s + 0 < 1) s = 3; printf "%d", 30 * s }')
window=$(timeout "$limit" xdotool search --sync --onlyvisible --class gcr-prompter | head -n 1)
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
