#!/usr/bin/env bash
# Builds the ordinary vux (no sanitizers) into build/ and runs it in the caller's current
# directory with the arguments given. The tests build apart, in build-test/, so neither build
# undoes the other.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The disk-image libraries (libvmdk's headers need libbfio's, which it does not pull in).
"$repo/scripts/install-deps.sh" cmake g++ make pkg-config \
  libvhdi-dev libqcow-dev libvmdk-dev libbfio-dev libiso9660-dev libcdio-dev libarchive-dev
# The options are named each time, so that a build/ configured otherwise becomes this one.
cmake -S "$repo" -B "$repo/build" -DVUX_TESTS=OFF -DVUX_SANITIZE=OFF -DVUX_WERROR=OFF >/dev/null
cmake --build "$repo/build" --target vux --parallel "$(nproc)" >/dev/null
exec "$repo/build/vux" "$@"
