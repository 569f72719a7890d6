#!/usr/bin/env bash
# yoredb build on the worst sources it accepts: 16 MiB of bad lines (8 million
# problems), and 16 MiB of lines that are each a problem and a warning (a day
# given again, in the year 0). Prints for each how many lines of messages it
# gave, its wall time and its peak memory (/usr/bin/time -v, when installed),
# to show that the lists are cut and the memory stays near the size of the
# source.
#
#   bench/bad_source_bench.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
[ -x "$build/yoredb" ] || { echo "build first: make" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/yy-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# One source: its name in the table and the line it repeats.
bench_source() {
  local name=$1 line=$2
  yes "$line" | head -c $((16 * 1024 * 1024 - 16)) > "$work/bad.txt" || true  # yes ends on SIGPIPE
  printf '%s\n' "$name"
  printf '  %-26s %12s\n' "source" "$(stat -c %s "$work/bad.txt") bytes"
  local t0 t1
  t0=$(date +%s.%N)
  "$build/yoredb" build "$work/bad.txt" "$work/OUT.DBF" 2>"$work/messages" || true
  t1=$(date +%s.%N)
  printf '  %-26s %12s\n' "lines of messages" "$(wc -l <"$work/messages")"
  printf '  %-26s %12s\n' "last problem line" "$(tail -n 2 "$work/messages" | head -n 1 | sed 's/^.*: //')"
  printf '  %-26s %12.2f s\n' "wall time" "$(echo "$t1 - $t0" | awk '{print $1 - $3}')"
  if [ -x /usr/bin/time ]; then
    local rss
    rss=$( { /usr/bin/time -v "$build/yoredb" build "$work/bad.txt" "$work/OUT.DBF" 2>&1 >/dev/null || true; } |
          awk -F': ' '/Maximum resident/ {print $2}')
    printf '  %-26s %12s KiB\n' "peak memory" "$rss"
  else
    echo "  peak memory: install the time package for /usr/bin/time"
  fi
}

bench_source "malformed lines" "x"
bench_source "a day again, in the year 0" "01-01 0 x"
