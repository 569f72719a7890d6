#!/usr/bin/env bash
# yoredb build on the worst source it accepts: 16 MiB of bad lines (8 million
# problems). Prints how many lines of messages it gave, its wall time and its
# peak memory (/usr/bin/time -v, when installed), to show that the list is
# cut and the memory stays near the size of the source.
#
#   bench/bad_source_bench.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
[ -x "$build/yoredb" ] || { echo "build first: make" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/yy-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

yes x | head -c $((16 * 1024 * 1024 - 16)) > "$work/bad.txt" || true  # yes ends on SIGPIPE
printf '%-28s %12s\n' "source" "$(stat -c %s "$work/bad.txt") bytes"

t0=$(date +%s.%N)
"$build/yoredb" build "$work/bad.txt" "$work/OUT.DBF" 2>"$work/messages" || true
t1=$(date +%s.%N)
printf '%-28s %12s\n' "lines of messages" "$(wc -l <"$work/messages")"
printf '%-28s %12s\n' "last problem line" "$(tail -n 2 "$work/messages" | head -n 1 | sed 's/^.*: //')"
printf '%-28s %12.2f s\n' "wall time" "$(echo "$t1 - $t0" | awk '{print $1 - $3}')"
if [ -x /usr/bin/time ]; then
  rss=$( { /usr/bin/time -v "$build/yoredb" build "$work/bad.txt" "$work/OUT.DBF" 2>&1 >/dev/null || true; } |
        awk -F': ' '/Maximum resident/ {print $2}')
  printf '%-28s %12s KiB\n' "peak memory" "$rss"
else
  echo "peak memory: install the time package for /usr/bin/time"
fi
