#!/usr/bin/env bash
# Builds vux optimised into build-install/ and installs the program, its manual page, its bash
# completion and the README below PREFIX: the first argument, else /usr/local as root and
# ~/.local otherwise. DESTDIR, when set, is put in front of every path, as for any cmake install.
#   scripts/install.sh [PREFIX]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -gt 0 ]; then
  prefix=$1
elif [ "$(id -u)" -eq 0 ]; then
  prefix=/usr/local
else
  prefix=$HOME/.local
fi

"$repo/scripts/install-deps.sh" cmake g++ make
cmake -S "$repo" -B "$repo/build-install" -DCMAKE_BUILD_TYPE=Release -DVUX_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$repo/build-install" --target vux --parallel "$(nproc)" >/dev/null
cmake --install "$repo/build-install"
