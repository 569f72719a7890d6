# Sourced by the test scripts: `fail` reports a failed check and counts it,
# `scratch` is a folder of the script's own, removed on exit (a script with
# more to clean up sets its own trap, which removes it too), and `finish`
# ends the script: its line of success, or status 1 after any failure.
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# finish SUCCESS_LINE
finish() {
  [ "$failures" -eq 0 ] || exit 1
  echo "$1"
  exit 0
}
