#!/usr/bin/env bash
# Makes sure the Debian packages that the given make targets need are
# installed: installs them when run as root, otherwise prints the one command
# that root runs to install them, and fails.
#
#   scripts/ensure-deps.sh TARGET...
#
# TARGET: build (make, make run, make install), test (make test),
# sanitize (make test-sanitize), fuzz (make fuzz), package (make package),
# bench (make bench), windows (make windows, make test-windows, make
# package-windows).
#
# The package system is reached through three commands that a test replaces:
#   YY_DEPS_QUERY  QUERY installed PKG...  prints those of PKG... that are installed
#                  QUERY depends PKG       prints the Depends field of PKG, installed
#                                          or else the candidate apt knows, or nothing
#   YY_DEPS_APT    run as apt-get
#   YY_DEPS_UID    the user id to act as (default: id -u)
set -euo pipefail

usage() {
  echo "usage: $0 TARGET...  (TARGET: build test sanitize fuzz package bench windows)" >&2
  exit 2
}

# The real package query: dpkg's database for what is installed, apt's lists
# for what could be.
dpkg_query() {
  case $1 in
    installed)
      shift
      dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null |
        awk '$2 == "installed" { print $1 }' || true
      ;;
    depends)
      if [ "$(dpkg-query -W -f='${db:Status-Status}' "$2" 2>/dev/null)" = installed ]; then
        dpkg-query -W -f='${Depends}\n' "$2"
      else
        apt-cache show --no-all-versions "$2" 2>/dev/null | sed -n 's/^Depends: //p' | head -n 1
      fi
      ;;
  esac
}

query() {
  if [ -n "${YY_DEPS_QUERY:-}" ]; then
    $YY_DEPS_QUERY "$@"
  else
    dpkg_query "$@"
  fi
}

# The sanitizer and libFuzzer runtime of the release's clang: clang depends
# on clang-N, whose runtime is libclang-rt-N-dev. Before apt knows any
# package list, the release's own alias for it, libclang-rt-dev, stands in.
clang_runtime() {
  local major
  major=$(query depends clang | grep -o 'clang-[0-9][0-9]*' | head -n 1 | cut -d- -f2 || true)
  if [ -n "$major" ]; then
    echo "libclang-rt-$major-dev"
  else
    echo libclang-rt-dev
  fi
}

# The packages one target needs, each on its own line.
packages_for() {
  local build=(cmake make g++ pkg-config libgtest-dev libncurses-dev libvterm-dev)
  # faketime sets the tests' dates; man-db and groff-base render the manual pages.
  local test=(faketime man-db groff-base)
  case $1 in
    build | bench) printf '%s\n' "${build[@]}" ;;
    test) printf '%s\n' "${build[@]}" "${test[@]}" ;;
    sanitize) printf '%s\n' "${build[@]}" "${test[@]}" clang "$(clang_runtime)" ;;
    fuzz) printf '%s\n' "${build[@]}" clang "$(clang_runtime)" ;;
    # CPack's DEB generator runs file and dpkg-shlibdeps; lintian checks the result.
    package) printf '%s\n' "${build[@]}" file dpkg-dev lintian ;;
    # The cross-compilers, GoogleTest's sources, Wine to run the tests, tmux
    # for the editor's test on the console, groff for the manual as text.
    windows) printf '%s\n' cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 tmux groff-base ;;
    *) return 1 ;;
  esac
}

# Sets `missing` to the packages of all the targets that are not installed,
# in order, each once.
find_missing() {
  local wanted=() target list
  for target in "${targets[@]}"; do
    list=$(packages_for "$target")
    mapfile -t -O "${#wanted[@]}" wanted <<<"$list"
  done
  list=$(printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++')
  mapfile -t wanted <<<"$list"
  local installed p
  installed=$(query installed "${wanted[@]}")
  missing=()
  for p in "${wanted[@]}"; do
    grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
  done
}

[ $# -gt 0 ] || usage
targets=("$@")
for target in "${targets[@]}"; do
  packages_for "$target" >/dev/null 2>&1 || usage
done

find_missing
[ ${#missing[@]} -eq 0 ] && exit 0

apt=${YY_DEPS_APT:-apt-get}
if [ "${YY_DEPS_UID:-$(id -u)}" -eq 0 ] && command -v "$apt" >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  "$apt" update -q
  # Fresh lists can name another clang than the ones apt had before.
  find_missing
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "Installing ${missing[*]}"
  "$apt" install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Debian packages for ${targets[*]} are missing. Run this command as root:" >&2
  echo "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
