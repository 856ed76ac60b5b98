#!/usr/bin/env bash
# Builds vux and its tests into build/ with warnings as errors and AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test; then builds the unit tests once more with
# ThreadSanitizer into build-tsan/ and runs those that read folders, whose statuses are read
# on threads.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$repo/scripts/install-deps.sh" cmake g++ make libgtest-dev tmux dosfstools mtools
cmake -S "$repo" -B "$repo/build" -DVUX_TESTS=ON -DVUX_WERROR=ON -DVUX_SANITIZE=ON >/dev/null
cmake --build "$repo/build" --parallel "$(nproc)"
cd "$repo/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

cmake -S "$repo" -B "$repo/build-tsan" -DVUX_TESTS=ON -DVUX_WERROR=ON -DVUX_TSAN=ON >/dev/null
cmake --build "$repo/build-tsan" --target vux_unit_tests --parallel "$(nproc)"
"$repo/build-tsan/tests/vux_unit_tests" --gtest_brief=1 \
  --gtest_filter='status_*:host_drive*:drive_table*:folder_cache*'
