#!/usr/bin/env bash
# Builds vux into build/ and runs it in the caller's current directory with the arguments given.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The disk-image libraries (libvmdk's headers need libbfio's, which it does not pull in).
"$repo/scripts/install-deps.sh" cmake g++ make pkg-config \
  libvhdi-dev libqcow-dev libvmdk-dev libbfio-dev libiso9660-dev libcdio-dev
cmake -S "$repo" -B "$repo/build" -DVUX_TESTS=OFF >/dev/null
cmake --build "$repo/build" --target vux --parallel "$(nproc)" >/dev/null
exec "$repo/build/vux" "$@"
