#!/usr/bin/env bash
# Makes sure the Debian packages that the given make targets need are
# installed: installs them when run as root, otherwise prints the one command
# that root runs to install them, and fails.
#
#   scripts/ensure-deps.sh TARGET...
#
# TARGET: build (make, make run, make install), test (make test),
# sanitize (make test-sanitize), fuzz (make fuzz), package (make package),
# bench (make bench), format (make format, make format-check), and arm64 or armhf: what cross-building for that
# Debian architecture adds to the others (make arm64, test-arm64 and
# package-arm64 name build, test or package with it), its :ARCH packages
# after dpkg learns the architecture (dpkg --add-architecture); windows
# (make windows, make test-windows, make package-windows).
#
# The package system is reached through three commands that a test replaces:
#   YY_DEPS_QUERY  QUERY installed PKG...  prints those of PKG... that are installed
#                  QUERY depends PKG       prints the Depends field of PKG, installed
#                                          or else the candidate apt knows, or nothing
#                  QUERY architectures     prints the foreign architectures dpkg knows
#   YY_DEPS_APT    run as apt-get (and YY_DEPS_DPKG as dpkg, for --add-architecture)
#   YY_DEPS_UID    the user id to act as (default: id -u)
set -euo pipefail

usage() {
  echo "usage: $0 TARGET...  (TARGET: build test sanitize fuzz package bench format arm64 armhf windows)" >&2
  exit 2
}

# The real package query: dpkg's database for what is installed, apt's lists
# for what could be.
dpkg_query() {
  case $1 in
    installed)
      # Each as it is asked for: NAME when it is this machine's architecture's
      # (or all's), NAME:ARCH when another's.
      shift
      dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' "$@" 2>/dev/null |
        awk -v native="$(dpkg --print-architecture)" \
          '$3 == "installed" { print ($2 == native || $2 == "all") ? $1 : $1 ":" $2 }' || true
      ;;
    depends)
      if [ "$(dpkg-query -W -f='${db:Status-Status}' "$2" 2>/dev/null)" = installed ]; then
        dpkg-query -W -f='${Depends}\n' "$2"
      else
        apt-cache show --no-all-versions "$2" 2>/dev/null | sed -n 's/^Depends: //p' | head -n 1
      fi
      ;;
    architectures) dpkg --print-foreign-architectures ;;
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
  # libattr1-dev and libacl1-dev: a replaced file keeps its extended attributes and ACL.
  local build=(cmake make g++ pkg-config libgtest-dev libncurses-dev libvterm-dev libattr1-dev libacl1-dev)
  # faketime sets the tests' dates; man-db and groff-base render the manual
  # pages; libansilove1 draws yoregen's --png pictures, which libpng-dev's
  # library reads back.
  local test=(faketime man-db groff-base libansilove1 libpng-dev)
  case $1 in
    build | bench) printf '%s\n' "${build[@]}" ;;
    test) printf '%s\n' "${build[@]}" "${test[@]}" ;;
    sanitize) printf '%s\n' "${build[@]}" "${test[@]}" clang "$(clang_runtime)" ;;
    fuzz) printf '%s\n' "${build[@]}" clang "$(clang_runtime)" ;;
    # Debian 12's clang-format, version 14, which the tree is formatted with.
    format) echo clang-format ;;
    # CPack's DEB generator runs file and dpkg-shlibdeps; lintian checks the result.
    package) printf '%s\n' "${build[@]}" file dpkg-dev lintian ;;
    # The cross compiler, the target's libraries that the programs and the
    # tests link (libstdc++6 too, whose symbols dpkg-shlibdeps reads for the
    # package's dependencies), its libfaketime for the tests under faketime,
    # and the emulator, which the build calls itself (no binfmt_misc).
    arm64 | armhf)
      printf '%s\n' "crossbuild-essential-$1" "libncurses-dev:$1" "libgtest-dev:$1" "libvterm-dev:$1" \
        "libattr1-dev:$1" "libacl1-dev:$1" "libstdc++6:$1" "libfaketime:$1" qemu-user
      ;;
    # The cross-compilers, GoogleTest's sources, Wine to run the tests, tmux
    # for the editor's test on the console, groff for the manual as text.
    windows) printf '%s\n' cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 tmux groff-base ;;
    *) return 1 ;;
  esac
}

# Sets `new_architectures` to the targets' architectures that dpkg does not
# know yet.
find_new_architectures() {
  local target known
  new_architectures=()
  for target in "${targets[@]}"; do
    case $target in
      arm64 | armhf)
        known=$(query architectures)
        grep -qxF -- "$target" <<<"$known" || new_architectures+=("$target")
        ;;
    esac
  done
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
find_new_architectures

apt=${YY_DEPS_APT:-apt-get}
if [ "${YY_DEPS_UID:-$(id -u)}" -eq 0 ] && command -v "$apt" >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  for arch in "${new_architectures[@]}"; do
    "${YY_DEPS_DPKG:-dpkg}" --add-architecture "$arch"
  done
  "$apt" update -q
  # Fresh lists can name another clang than the ones apt had before.
  find_missing
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "Installing ${missing[*]}"
  "$apt" install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Debian packages for ${targets[*]} are missing. Run this command as root:" >&2
  setup=""
  for arch in "${new_architectures[@]}"; do
    setup+="dpkg --add-architecture $arch && "
  done
  echo "${setup}apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
