#!/usr/bin/env bash
# Compiler launcher: runs the compiler (through ccache when given) only while it holds one of a
# fixed number of machine-wide slots, so several build folders building at once (a developer's
# and a sanitizer build, say) cannot start more compilers than memory holds.
# QM_COMPILE_SLOTS overrides the number (default: the number of cores).
# A free slot is taken at once; when all are busy the launcher sleeps in the kernel on one of
# them (chosen by its process id) instead of polling, so waiting compiles cost no CPU.
slots="${QM_COMPILE_SLOTS:-$(nproc 2>/dev/null || echo 2)}"
dir="${TMPDIR:-/tmp}/qm-compile-slots-$(id -u)"
mkdir -p "$dir"
for ((i = 1; i <= slots; i++)); do
  exec 9>"$dir/$i"
  if flock -n 9; then
    exec "$@"   # the compiler inherits the locked descriptor and frees the slot when it ends
  fi
  exec 9>&-
done
exec 9>"$dir/$(($$ % slots + 1))"
flock 9
exec "$@"
