#!/usr/bin/env bash
# Compiler launcher: runs the compiler (through ccache when given) only while it holds one of a
# fixed number of machine-wide slots, so several build folders building at once (a developer's
# and a sanitizer build, say) cannot start more compilers than memory holds.
# QM_COMPILE_SLOTS overrides the number (default: the number of cores).
slots="${QM_COMPILE_SLOTS:-$(nproc 2>/dev/null || echo 2)}"
dir="${TMPDIR:-/tmp}/qm-compile-slots-$(id -u)"
mkdir -p "$dir"
while :; do
  for i in $(seq 1 "$slots"); do
    exec 9>"$dir/$i"
    if flock -n 9; then
      exec "$@"   # the compiler inherits the locked descriptor and frees the slot when it ends
    fi
    exec 9>&-
  done
  sleep 0.1
done
