#!/usr/bin/env bash
# Compiler and linker launcher: runs the command (through ccache when given) only while it holds
# one of a fixed number of machine-wide slots, so several build folders building at once (a
# developer's and a sanitizer build, say) cannot start more compilers than memory holds.
# QM_COMPILE_SLOTS overrides the number (default: the number of cores).
# A free slot is taken at once; when all are busy the launcher sleeps in the kernel on one of
# them (chosen by its process id) instead of polling, so waiting compiles cost no CPU.
#
# With `--times FILE` first, the command's CPU seconds (user + system, its children included),
# its wall seconds from the moment it had a slot, and the file it wrote (the argument after -o)
# are appended to FILE as one line: "cpu wall output". `./dev buildtime` reads that file; unlike
# ninja's own log it never counts the time a compile spent waiting for a slot.
times_file=
if [ "${1:-}" = "--times" ]; then
  times_file="$2"
  shift 2
fi

slots="${QM_COMPILE_SLOTS:-$(nproc 2>/dev/null || echo 2)}"
dir="${TMPDIR:-/tmp}/qm-compile-slots-$(id -u)"
mkdir -p "$dir"

run() {
  if [ -z "$times_file" ]; then
    exec "$@" # the command inherits the locked descriptor and frees the slot when it ends
  fi
  local output= prev= a start end status
  for a in "$@"; do
    [ "$prev" = "-o" ] && output="$a"
    prev="$a"
  done
  # `times` prints the shell's own line, then its children's: "1m2.345s 0m0.678s". It goes into
  # a file: in a pipe or $(...) it would run in a subshell that has no children. What the
  # launcher itself ran before (nproc, mkdir) is taken off.
  local tmp before after
  tmp=$(mktemp)
  times >"$tmp"
  before=$(sed -n 2p "$tmp")
  start=$EPOCHREALTIME
  "$@"
  status=$?
  end=$EPOCHREALTIME
  times >"$tmp"
  after=$(sed -n 2p "$tmp")
  rm -f "$tmp"
  awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v o="$output" '
    function seconds(line,   n, t, i, ms, sum) {
      n = split(line, t, " "); sum = 0
      for (i = 1; i <= n; i++) { split(t[i], ms, "m"); sub("s", "", ms[2]); sum += ms[1] * 60 + ms[2] }
      return sum
    }
    BEGIN { printf "%.3f %.3f %s\n", seconds(a) - seconds(b), e - s, o }' >>"$times_file"
  exit "$status"
}

for ((i = 1; i <= slots; i++)); do
  exec 9>"$dir/$i"
  if flock -n 9; then
    run "$@"
  fi
  exec 9>&-
done
exec 9>"$dir/$(($$ % slots + 1))"
flock 9
run "$@"
