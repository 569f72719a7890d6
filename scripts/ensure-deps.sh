#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are installed:
# installs them when run as root, otherwise names the one command to run.
set -euo pipefail

packages=(cmake make g++ clang libclang-rt-14-dev pkg-config libgtest-dev libncurses-dev libvterm-dev faketime man-db groff-base dpkg-dev)
# `ensure-deps.sh windows`: the cross-compilers, GoogleTest's sources, Wine,
# and tmux for the editor's test on the Windows console.
if [ "${1:-}" = windows ]; then
  packages=(cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 tmux groff-base)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
