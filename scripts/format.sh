#!/usr/bin/env bash
# Keeps the C and C++ sources in the style of .clang-format.
#
#   scripts/format.sh check   lists each file that differs and fails
#   scripts/format.sh fix     formats every file in place
#
# The files are those git tracks (*.c, *.cc, *.h). Debian 12's clang-format
# (version 14) is the one the tree is formatted with: other versions may
# place a few tokens otherwise, so the check names the version it ran.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
command -v "$formatter" >/dev/null || formatter=clang-format
mapfile -t files < <(git ls-files '*.c' '*.cc' '*.h')
case ${1:-} in
  check)
    differ=()
    for f in "${files[@]}"; do
      "$formatter" --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
    done
    if [ ${#differ[@]} -gt 0 ]; then
      echo "These files differ from .clang-format ($("$formatter" --version)):" >&2
      printf '  %s\n' "${differ[@]}" >&2
      echo "Run: make format" >&2
      exit 1
    fi
    echo "${#files[@]} files follow .clang-format"
    ;;
  fix) "$formatter" -i "${files[@]}" ;;
  *)
    echo "usage: $0 check|fix" >&2
    exit 2
    ;;
esac
