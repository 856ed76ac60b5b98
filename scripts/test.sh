#!/usr/bin/env bash
# Builds vux and its tests into build-test/ with warnings as errors and AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test. The program that run.sh builds, in build/,
# is left alone.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$repo/build-test"

"$repo/scripts/install-deps.sh" cmake g++ make pkg-config libgtest-dev tmux dosfstools mtools \
  libvhdi-dev libqcow-dev libvmdk-dev libbfio-dev libiso9660-dev libcdio-dev \
  fdisk qemu-utils xorriso genisoimage
cmake -S "$repo" -B "$build" -DVUX_TESTS=ON -DVUX_WERROR=ON -DVUX_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
