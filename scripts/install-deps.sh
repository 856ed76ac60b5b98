#!/usr/bin/env bash
# Makes sure the Debian packages named as arguments are there: a package counts as there when
# dpkg has it installed or, on a machine without dpkg, when what it provides is found (its
# command, or for libgtest-dev its header or CMake config). Installs the missing ones with
# apt-get when it can (as root, or through sudo without a password), otherwise names them and
# fails.
set -euo pipefail

# provides PACKAGE: succeeds when what PACKAGE brings is on this machine.
provides() {
  case "$1" in
    dosfstools) command -v mkfs.fat ;;
    mtools) command -v mcopy ;;
    time) command -v /usr/bin/time ;;
    clang) command -v clang++ ;;
    7zip) command -v 7zz ;;
    xz-utils) command -v xz ;;
    cdrdao) command -v toc2cue ;;
    libgtest-dev)
      local place
      for place in /usr/include/gtest/gtest.h /usr/local/include/gtest/gtest.h \
        /usr/lib/*/cmake/GTest/GTestConfig.cmake /usr/lib/cmake/GTest/GTestConfig.cmake \
        /usr/local/lib/cmake/GTest/GTestConfig.cmake; do
        [ -e "$place" ] && return 0
      done
      return 1
      ;;
    # cmake, g++, make, tmux, clang-format, exa, lsd, tree: the command is the package's name.
    *) command -v "$1" ;;
  esac
} >/dev/null 2>&1

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in "$@"; do
  installed "$package" || provides "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "vux: these packages are needed, and there is no apt-get here to install them:" \
    "${missing[*]}" >&2
  echo "vux: install them with this system's package manager, then run this again" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "vux: these Debian packages are needed: ${missing[*]}" >&2
  echo "vux: install them as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "vux: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get install -y -q "${missing[@]}" >/dev/null; then
  "${as_root[@]}" apt-get update -q >/dev/null
  "${as_root[@]}" apt-get install -y -q "${missing[@]}" >/dev/null
fi
