#!/usr/bin/env bash
# A cross-built tree gives the very bytes a native build gives: the database
# its yoredb compiled under the emulator, and the generator's screens and
# messages for fixed dates, each side with its own database.
# Usage: cross_identity_test.sh NATIVE_BUILD CROSS_BUILD HISTORY_SOURCE
# NATIVE_BUILD is a build of the same sources for this machine (make's build/).
set -uo pipefail

native=$1 cross=$2 history=$3
. "$(dirname "$0")/run_built.sh"
. "$(dirname "$0")/script_checks.sh"

for program in yoredb yoregen; do
  if [ ! -x "$native/$program" ]; then
    echo "FAIL: no native $program in $native: build it first (make)" >&2
    exit 1
  fi
done

# The database: the native yoredb compiles the same source now, to compare
# with what the cross-built one compiled during the build.
if ! "$native/yoredb" build "$history" "$scratch/native.DBF" 2>"$scratch/err"; then
  fail "native yoredb build: $(cat "$scratch/err")"
elif ! cmp "$scratch/native.DBF" "$cross/YOREGEN.DBF"; then
  fail "the cross-built yoredb compiled a different YOREGEN.DBF from the native one"
fi

# Each side's generator in a folder of its own, beside its own database.
for side in native cross; do
  mkdir -p "$scratch/$side"
  cp "${!side}/yoregen" "${!side}/YOREGEN.DBF" "$scratch/$side/"
done

# config FANCY LOCATION: a configuration writing BBS.ANS and BBS.ASC, with
# clear-screen code ESC[2J and footer %PA.
config() {
  printf '\033[2J'; head -c 6 /dev/zero
  printf '%%PA'; head -c 7 /dev/zero
  printf 'BBS.ANS'; head -c 63 /dev/zero
  printf 'BBS.ASC'; head -c 63 /dev/zero
  printf "\\$(printf %03o "$2")\\$(printf %03o "$1")"
}

# The leap day, the first of March after a common year's 28 February, the
# last day of a leap year and a summer day, in both screen forms; the
# insertion in front of a display file that ends in an end-of-file mark and
# a SAUCE record.
cases=(
  "2024-02-29 00:05:00|0|0"
  "2024-02-29 00:05:00|1|0"
  "2023-03-01 23:55:00|0|0"
  "2023-03-01 23:55:00|1|0"
  "2024-12-31 12:00:00|0|0"
  "2024-12-31 12:00:00|1|0"
  "2025-07-20 06:30:00|1|0"
  "2025-07-20 06:30:00|1|2"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r when fancy location <<<"$c"
  n=$((n + 1))
  for side in native cross; do
    board=$scratch/board-$n-$side
    mkdir -p "$board"
    config "$fancy" "$location" >"$board/BBS.CFG"
    if [ "$location" -ne 0 ]; then
      for file in BBS.ANS BBS.ASC; do
        { printf 'Yesterday\r\n\032SAUCE00'; head -c 121 /dev/zero; } >"$board/$file"
      done
    fi
    if [ $side = native ]; then
      (cd "$board" && TZ=UTC faketime "$when" "$scratch/native/yoregen" BBS.CFG) >"$board.out" 2>&1
    else
      (cd "$board" && TZ=UTC run_built faketime "$when" "$scratch/cross/yoregen" BBS.CFG) >"$board.out" 2>&1
    fi
    echo "status $?" >>"$board.out"
  done
  what="$when, fancy $fancy, location $location"
  grep -q '^status 0$' "$scratch/board-$n-native.out" || fail "$what: the native run failed: $(cat "$scratch/board-$n-native.out")"
  cmp -s "$scratch/board-$n-native.out" "$scratch/board-$n-cross.out" ||
    fail "$what: the messages differ:"$'\n'"$(diff "$scratch/board-$n-native.out" "$scratch/board-$n-cross.out")"
  for file in BBS.ANS BBS.ASC; do
    cmp "$scratch/board-$n-native/$file" "$scratch/board-$n-cross/$file" || fail "$what: $file differs"
  done
done

finish "cross-built tree: database and ${#cases[@]} days' screens match the native build's"
