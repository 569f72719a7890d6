#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each, all at once, each on
# a fresh copy of its seed corpus, and prints each one's executions. An input
# that breaks a target is kept as BUILD/fuzz-run/TARGET-crash-*; the run then
# fails and shows that target's log.
#   fuzz/run_fuzzers.sh BUILD SECONDS
set -uo pipefail
build=${1:?usage: run_fuzzers.sh BUILD SECONDS}
seconds=${2:?usage: run_fuzzers.sh BUILD SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-run
rm -rf "$work"
mkdir -p "$work/tmp"
work=$(cd "$work" && pwd)

targets=()
for seeds in "$here"/corpus/*/; do
  targets+=("$(basename "$seeds")")
done

declare -A pids
for t in "${targets[@]}"; do
  bin=$build/fuzz/${t}_fuzz
  if [[ ! -x $bin ]]; then
    echo "fuzz: $bin is not built" >&2
    exit 1
  fi
  cp -r "$here/corpus/$t" "$work/corpus-$t"
  # Temporary folders of the targets stay inside the build folder.
  TMPDIR=$work/tmp "$bin" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -artifact_prefix="$work/$t-" "$work/corpus-$t" >"$work/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")
    printf '%-20s ok   %12s executions in %s s\n' "$t" "${runs:-?}" "$seconds"
  else
    printf '%-20s FAILED, log: %s\n' "$t" "$work/$t.log"
    grep -E -A25 'property does not hold|ERROR:|runtime error' "$work/$t.log" | head -60
    ls "$work/$t"-* 2>/dev/null
    failed=1
  fi
done
exit $failed
