#!/usr/bin/env bash
# The manual pages render with man(1) without a single warning, their NAME
# line is one that mandb can index, and each has the sections an operator
# looks for.
# Usage: man_pages_test.sh MAN_DIR
set -uo pipefail

man_dir=$1
. "$(dirname "$0")/script_checks.sh"

# page: the sections it must have, "|" between them.
program_sections="SYNOPSIS|DESCRIPTION|MESSAGES|EXIT STATUS|FILES|SEE ALSO"
declare -A required=(
  [yoregen.1]="$program_sections|ENVIRONMENT|EXAMPLES"
  [yoreset.1]="$program_sections"
  [yoredb.1]="$program_sections"
  [yoregen.5]="DESCRIPTION|CONFIGURATION FILE|HISTORY DATABASE|DATABASE SOURCE|SEE ALSO"
)

for page in "${!required[@]}"; do
  file=$man_dir/$page
  if [ ! -f "$file" ]; then
    fail "$page: missing"
    continue
  fi
  # No preprocessors, the warnings of groff, and a fixed width, so that a
  # line too long to break shows too.
  warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: man warns:"$'\n'"$warnings"
  warnings=$(groff -man -ww -z "$file" 2>&1)
  [ -z "$warnings" ] || fail "$page: groff warns:"$'\n'"$warnings"
  lexgrog "$file" >/dev/null 2>&1 || fail "$page: lexgrog cannot read its NAME section"

  text=$(MANROFFSEQ='' MANWIDTH=80 man -l "$file" 2>/dev/null)
  IFS='|' read -r -a sections <<<"${required[$page]}"
  for section in NAME "${sections[@]}"; do
    grep -qx "$section" <<<"$text" || fail "$page: no $section section"
  done
done

# A page named in SEE ALSO that the project ships must exist.
for file in "$man_dir"/*.[15]; do
  for ref in $(grep -ho '^\.BR [a-z]* ([15])' "$file" | sed 's/^\.BR \([a-z]*\) (\([15]\))/\1.\2/'); do
    case $ref in
      yoregen.*|yoreset.*|yoredb.*) [ -f "$man_dir/$ref" ] || fail "$(basename "$file"): names $ref, which is not shipped" ;;
    esac
  done
done

finish "manual pages: all render cleanly"
