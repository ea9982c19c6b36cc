#!/usr/bin/env bash
# Runs the Windows host's cross-built tests under wine, on an X server of their own.
#   tests/host/win/run_under_wine.sh [BUILD_WIN_DIR]   ($QM_WIN_BUILD_DIR, when set, wins)
# Exits 77 (skipped, with the reason) when wine, Xvfb or the cross-build is missing.
# The wine prefix lives beside the shared ccache (~/.cache/quillmere-wine), outside the repo,
# shared by every clone and made once; runs on it take turns.
set -euo pipefail

build_win="${QM_WIN_BUILD_DIR:-${1:-}}"
skip() { echo "skipped: $*"; exit 77; }

[ -n "$build_win" ] || skip "no cross-build folder given (QM_WIN_BUILD_DIR)"
for tool in wine wineserver wineboot Xvfb xauth timeout flock; do
  command -v "$tool" >/dev/null 2>&1 ||
    skip "$tool is not installed (./dev test installs wine64, wine, xvfb and xauth)"
done
for exe in bin/app.exe bin/data/app.so tests/bin/host_win_tests.exe tests/bin/host_win_process_tests.exe; do
  [ -f "$build_win/$exe" ] || skip "$build_win/$exe is not built (./dev test builds it with mingw-w64)"
done

cache="${XDG_CACHE_HOME:-$HOME/.cache}"
export WINEPREFIX="${QM_WINEPREFIX:-$cache/quillmere-wine}"
export WINEARCH=win64
export WINEDEBUG=-all
# No browser or .NET installers, no menu entries, no debugger on a crash.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d;winedbg.exe=d"
mkdir -p "$(dirname "$WINEPREFIX")"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One run at a time on the shared prefix (its wineserver is shared too).
exec 9>"$WINEPREFIX.lock"
flock 9

# A private X server with a screen of 2560 x 1600 on a free display.
export XAUTHORITY="$work/Xauthority"
touch "$XAUTHORITY"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
Xvfb -displayfd 8 -screen 0 2560x1600x24 -nolisten tcp -auth "$XAUTHORITY" 8>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"
xauth -f "$XAUTHORITY" add "$DISPLAY" . "$cookie" >/dev/null

if [ ! -f "$WINEPREFIX/.quillmere-ready" ]; then
  echo "making the wine prefix $WINEPREFIX (once)"
  timeout 300 wineboot -i >/dev/null 2>&1
  wineserver -w
  # Windows are placed by the program, not by a window manager.
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.quillmere-ready"
fi

# One wineserver for every start of this run.
wineserver -p
status=0
for exe in host_win_tests host_win_process_tests; do
  echo "== $exe"
  timeout 180 wine "$build_win/tests/bin/$exe.exe" --gtest_brief=1 || status=$?
done
exit "$status"
