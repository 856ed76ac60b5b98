#!/usr/bin/env bash
# Builds vux and its tests into build-test/ with warnings as errors and AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test; then builds the unit tests of what runs on
# threads (vux_thread_tests: the host drive, whose statuses are read on threads, and the FAT,
# whose free clusters are counted on several) once more with ThreadSanitizer into build-tsan/
# and runs them. The program that run.sh builds, in build/, is left alone.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$repo/build-test"

"$repo/scripts/install-deps.sh" cmake g++ make pkg-config libgtest-dev tmux dosfstools mtools \
  libvhdi-dev libqcow-dev libvmdk-dev libbfio-dev libiso9660-dev libcdio-dev libarchive-dev \
  fdisk qemu-utils xorriso genisoimage bchunk ccd2iso nrg2iso cdrdao zip unzip 7zip xz-utils \
  bzip2 zstd
cmake -S "$repo" -B "$build" -DVUX_TESTS=ON -DVUX_WERROR=ON -DVUX_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

cmake -S "$repo" -B "$repo/build-tsan" -DVUX_TESTS=ON -DVUX_WERROR=ON -DVUX_TSAN=ON >/dev/null
cmake --build "$repo/build-tsan" --target vux_thread_tests --parallel "$(nproc)"
"$repo/build-tsan/tests/vux_thread_tests" --gtest_brief=1
