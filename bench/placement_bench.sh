#!/usr/bin/env bash
# Times yoregen placing the day's screen in display files of 1 KiB, 1 MiB and
# 256 MiB, against a baseline on the same machine: one read pass
# (cat FILE >/dev/null) for APPEND, cp for INSERT and CREATE. For INSERT it
# also times the safe-replace idiom (cp to a temporary name, mv over the
# file), whose rename makes ext4 start writing the new file out at once.
# Reports the median of several runs and yoregen's peak memory
# (/usr/bin/time -v).
#
#   bench/placement_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/yy-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
[ -x "$build/yoregen" ] && [ -f "$build/YOREGEN.DBF" ] || { echo "build first: make" >&2; exit 1; }
# The shipped database has a record for every day, so any day writes both screens.


config() {  # config FILE MODE: ANSI and ASCII paths in this folder
  python3 - "$1" "$2" <<'PY'
import sys
rec = bytearray(162)
rec[20:28] = b"BENCH.AN"; rec[28] = ord("S")
rec[90:98] = b"BENCH.AS"; rec[98] = ord("C")
rec[160] = int(sys.argv[2])
open(sys.argv[1], "wb").write(rec)
PY
}

make_file() {  # make_file PATH BYTES: text lines, no 0x1A
  yes "The quick brown fox jumps over the lazy dog, once more, and again."$'\r' | head -c "$2" > "$1" || true  # yes ends on SIGPIPE
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

seconds() {  # seconds CMD...: wall time of one run
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}

printf '%-7s %-9s %10s %11s %6s %10s %6s %9s\n' mode size yoregen_s baseline_s ratio cp+mv_s ratio peak_KiB
cd "$work"
for mode in 0 1 2; do
  name=$([ $mode = 0 ] && echo CREATE || ([ $mode = 1 ] && echo APPEND || echo INSERT))
  config BENCH.CFG $mode
  for size in 1024 1048576 268435456; do
    make_file pristine "$size"
    gen=() base=() repl=()
    for ((i = 0; i < runs; i++)); do
      cp pristine BENCH.ANS; cp pristine BENCH.ASC; rm -f kzswap.tmp; sync
      # The old file is in the page cache for both, as it is for a nightly run.
      cat BENCH.ANS BENCH.ASC >/dev/null
      gen+=("$(seconds "$build/yoregen" BENCH.CFG)")
      cp pristine BENCH.ANS; cp pristine BENCH.ASC; sync; cat BENCH.ANS BENCH.ASC >/dev/null
      if [ $mode = 1 ]; then
        base+=("$(seconds sh -c 'cat BENCH.ANS >/dev/null; cat BENCH.ASC >/dev/null')")
      else
        base+=("$(seconds sh -c 'cp BENCH.ANS copy1; cp BENCH.ASC copy2')")
        rm -f copy1 copy2
        cp pristine BENCH.ANS; cp pristine BENCH.ASC; sync; cat BENCH.ANS BENCH.ASC >/dev/null
        repl+=("$(seconds sh -c 'cp BENCH.ANS .t1 && mv .t1 BENCH.ANS; cp BENCH.ASC .t2 && mv .t2 BENCH.ASC')")
      fi
    done
    cp pristine BENCH.ANS; cp pristine BENCH.ASC
    peak=$( { /usr/bin/time -v "$build/yoregen" BENCH.CFG >/dev/null; } 2>&1 |
            awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
    g=$(printf '%s\n' "${gen[@]}" | median)
    b=$(printf '%s\n' "${base[@]}" | median)
    if [ ${#repl[@]} -gt 0 ]; then
      r=$(printf '%s\n' "${repl[@]}" | median)
      printf '%-7s %-9s %10.4f %11.4f %6.2f %10.4f %6.2f %9s\n' "$name" "$size" "$g" "$b" "$(echo "$g / $b" | bc -l)" \
        "$r" "$(echo "$g / $r" | bc -l)" "$peak"
    else
      printf '%-7s %-9s %10.4f %11.4f %6.2f %10s %6s %9s\n' "$name" "$size" "$g" "$b" "$(echo "$g / $b" | bc -l)" - - "$peak"
    fi
  done
done
