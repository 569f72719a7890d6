#!/usr/bin/env bash
# Times yoregen placing the day's screen in display files of 1 KiB, 1 MiB and
# 256 MiB, against a baseline on the same machine: one read pass
# (cat FILE >/dev/null) for APPEND, cp for INSERT and CREATE. For INSERT it
# also times the safe-replace idiom (cp to a temporary name, mv over the
# file), whose rename makes ext4 start writing the new file out at once.
# Last, a small run as a whole, start-up included, against a minimal C
# program that makes the same reads and writes (bench/small_run_baseline),
# with the shipped database and with one of 64 entries for every day.
# Each yoregen run is followed by its baseline's, so that both see the
# machine alike. Needs only bash, coreutils and the build's programs
# (bench/time_and_peak measures each run).
#
# The columns of the placement table:
#   mode, size   the placement mode and the display files' size in bytes
#   yoregen_s    yoregen's wall time, the median of the runs
#   baseline_s   the baseline's (cat for APPEND, cp for the others), likewise
#   ratio        yoregen_s / baseline_s
#   diff_ms      yoregen minus its baseline in milliseconds, the median of
#                the runs' differences
#   cp+mv_s      the safe-replace idiom's wall time (CREATE and INSERT), and
#   ratio        yoregen_s / cp+mv_s
#   peak_KiB     yoregen's largest peak resident memory
# The columns of the small-run table:
#   yoregen_ms   a whole run's wall time, the median of the runs
#   baseline_ms  bench/small_run_baseline's, likewise
#   ratio        yoregen_ms / baseline_ms; where starting a process is slow,
#                both hold that cost and the ratio goes towards 1
#   diff_ms      yoregen minus the baseline, the median of the differences
#                of each run and the baseline's run after it: what yoregen
#                costs beyond the least a run must do, which the cost of
#                starting a process changes far less than the ratio
#   peak_KiB     yoregen's largest peak resident memory
#
#   bench/placement_bench.sh [BUILD_DIR] [RUNS] [small]
# RUNS (default 5) runs each of the placement rows, twenty times as many
# each small-run row. With "small", only the small runs are timed.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
only_small=${3:-}
measure=$build/bench/time_and_peak
work=$(mktemp -d "${TMPDIR:-/tmp}/yy-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ ! -x "$build/yoregen" ] || [ ! -f "$build/YOREGEN.DBF" ] || [ ! -x "$measure" ]; then
  echo "build first: make" >&2
  exit 1
fi
# The shipped database has a record for every day, so any day writes both screens.

config() {  # config FILE MODE: a 162-byte configuration, both screens in this folder
  {
    head -c 20 /dev/zero
    printf 'BENCH.ANS'; head -c 61 /dev/zero
    printf 'BENCH.ASC'; head -c 61 /dev/zero
    printf '%b' "\\00$2"; head -c 1 /dev/zero  # the mode byte, then the style SIMPLE
  } >"$1"
}

make_file() {  # make_file PATH BYTES: text lines, no 0x1A
  yes "The quick brown fox jumps over the lazy dog, once more, and again."$'\r' | head -c "$2" > "$1" || true  # yes ends on SIGPIPE
}

median() {  # median VALUE...
  printf '%s\n' "$@" | sort -n | head -n $(( ($# + 1) / 2 )) | tail -n 1
}

run() {  # run CMD...: sets us (wall time in microseconds) and kib (peak memory)
  local out
  out=$("$measure" "$@") || { echo "failed in $PWD: $*" >&2; exit 1; }
  read -r us kib <<<"$out"
}

seconds() {  # seconds MICROSECONDS: as decimal seconds
  printf '%d.%04d' $(( $1 / 1000000 )) $(( $1 % 1000000 / 100 ))
}

millis() {  # millis MICROSECONDS: as decimal milliseconds, a sign kept
  local sign='' v=$1
  if [ "$v" -lt 0 ]; then sign=-; v=$(( -v )); fi
  printf '%s%d.%03d' "$sign" $(( v / 1000 )) $(( v % 1000 ))
}

differences() {  # differences N A... B...: the N values A[i] - B[i]
  local n=$1; shift
  local -a a=("${@:1:n}") b=("${@:n+1:n}")
  local i
  for ((i = 0; i < n; i++)); do echo $(( a[i] - b[i] )); done
}

ratio() {  # ratio A B: A / B to two places
  local r=$(( ($1 * 100 + $2 / 2) / ($2 > 0 ? $2 : 1) ))
  printf '%d.%02d' $(( r / 100 )) $(( r % 100 ))
}

cd "$work"
[ "$only_small" = small ] || printf '%-7s %-9s %10s %11s %6s %9s %10s %6s %9s\n' mode size yoregen_s baseline_s ratio \
  diff_ms cp+mv_s ratio peak_KiB
modes=(CREATE APPEND INSERT)
for mode in 0 1 2; do
  [ "$only_small" = small ] && break
  name=${modes[$mode]}
  config BENCH.CFG $mode
  for size in 1024 1048576 268435456; do
    make_file pristine "$size"
    gen=() base=() repl=() peak=0
    for ((i = 0; i < runs; i++)); do
      cp pristine BENCH.ANS; cp pristine BENCH.ASC; rm -f kzswap.tmp; sync
      # The old file is in the page cache for both, as it is for a nightly run.
      cat BENCH.ANS BENCH.ASC >/dev/null
      run "$build/yoregen" BENCH.CFG
      gen+=("$us")
      peak=$(( kib > peak ? kib : peak ))
      cp pristine BENCH.ANS; cp pristine BENCH.ASC; sync; cat BENCH.ANS BENCH.ASC >/dev/null
      if [ $mode = 1 ]; then
        run sh -c 'cat BENCH.ANS >/dev/null; cat BENCH.ASC >/dev/null'
        base+=("$us")
      else
        run sh -c 'cp BENCH.ANS copy1; cp BENCH.ASC copy2'
        base+=("$us")
        rm -f copy1 copy2
        cp pristine BENCH.ANS; cp pristine BENCH.ASC; sync; cat BENCH.ANS BENCH.ASC >/dev/null
        run sh -c 'cp BENCH.ANS .t1 && mv .t1 BENCH.ANS; cp BENCH.ASC .t2 && mv .t2 BENCH.ASC'
        repl+=("$us")
      fi
    done
    g=$(median "${gen[@]}")
    b=$(median "${base[@]}")
    # shellcheck disable=SC2046  # one number a word
    d=$(median $(differences "$runs" "${gen[@]}" "${base[@]}"))
    if [ ${#repl[@]} -gt 0 ]; then
      r=$(median "${repl[@]}")
      printf '%-7s %-9s %10s %11s %6s %9s %10s %6s %9s\n' "$name" "$size" "$(seconds "$g")" "$(seconds "$b")" \
        "$(ratio "$g" "$b")" "$(millis "$d")" "$(seconds "$r")" "$(ratio "$g" "$r")" "$peak"
    else
      printf '%-7s %-9s %10s %11s %6s %9s %10s %6s %9s\n' "$name" "$size" "$(seconds "$g")" "$(seconds "$b")" \
        "$(ratio "$g" "$b")" "$(millis "$d")" - - "$peak"
    fi
  done
done

# A small run, the whole of a day's run with start-up, against the least a
# run must do in plain C (bench/small_run_baseline): with the shipped
# database, and with one of 64 entries for every day, the most a day holds.
baseline=$build/bench/small_run_baseline
if [ ! -x "$baseline" ]; then
  echo "build first: make" >&2
  exit 1
fi
awk 'BEGIN {
  split("31 29 31 30 31 30 31 31 30 31 30 31", days, " ")
  for (m = 1; m <= 12; m++) for (d = 1; d <= days[m]; d++) for (k = 1; k <= 64; k++)
    printf "%02d-%02d %d Entry %d of the day, long enough to be like the shipped ones\n", m, d, 1900 + k, k
}' >most.txt
"$build/yoredb" build most.txt MOST.DBF 2>/dev/null
config BENCH.CFG 0
month=$(date +%m) day=$(date +%d)
small_runs=$(( runs * 20 ))
printf '\n%-26s %10s %11s %6s %9s %9s\n' "small run (CREATE)" yoregen_ms baseline_ms ratio diff_ms peak_KiB
for database in "$build/YOREGEN.DBF" MOST.DBF; do
  gen=() base=() peak=0
  for ((i = 0; i < small_runs; i++)); do
    rm -f BENCH.ANS BENCH.ASC
    run "$build/yoregen" --database "$database" BENCH.CFG
    gen+=("$us")
    peak=$(( kib > peak ? kib : peak ))
    rm -f BENCH.ANS BENCH.ASC
    run "$baseline" BENCH.CFG "$database" "$month" "$day"
    base+=("$us")
  done
  g=$(median "${gen[@]}")
  b=$(median "${base[@]}")
  # shellcheck disable=SC2046  # one number a word
  d=$(median $(differences "$small_runs" "${gen[@]}" "${base[@]}"))
  name="shipped, $(( $(stat -c %s "$database") / 78 )) records"
  [ "$database" = MOST.DBF ] && name="64 a day, $(( $(stat -c %s "$database") / 78 )) records"
  printf '%-26s %10s %11s %6s %9s %9s\n' "$name" "$(millis "$g")" "$(millis "$b")" "$(ratio "$g" "$b")" \
    "$(millis "$d")" "$peak"
done
