#!/usr/bin/env bash
# Builds the FAT fuzzer with clang into build-fuzz/ and runs it for SECONDS (default 60) over a
# copy of the seed images in fuzz/corpus/. A crash fails the run and names the input that
# caused it. Without clang++ and its libFuzzer it says so in one line and succeeds, so that CI
# goes on: clang is some 230 MB to install, too much for one minute of fuzzing.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build="$repo/build-fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: skipped, there is no clang++ (the fuzzer needs clang's libFuzzer)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/probe.cpp" <<'PROBE'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
PROBE
if ! clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
  echo "fuzz: skipped, clang++ cannot link libFuzzer here (Debian: libclang-rt-dev)"
  exit 0
fi

CXX=clang++ cmake -S "$repo" -B "$build" -DVUX_FUZZ=ON -DVUX_TESTS=OFF >/dev/null
cmake --build "$build" --target fat_fuzz --parallel "$(nproc)" >/dev/null

# Each run keeps what fails in a folder of its own, so that no earlier finding is lost.
artifacts="$build/crashes/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$work/corpus" "$artifacts"
cp "$repo"/fuzz/corpus/* "$work/corpus/"
log="$build/fuzz.log"
echo "fuzz: $seconds s of fat_fuzz over a copy of fuzz/corpus/"
# -timeout: an input that takes 10 s is a hang, and fails the run as a crash does.
if ! "$build/fuzz/fat_fuzz" -max_total_time="$seconds" -timeout=10 \
  -artifact_prefix="$artifacts/" "$work/corpus" >"$log" 2>&1; then
  tail -n 60 "$log"
  for input in "$artifacts"/*; do
    [ -e "$input" ] || continue
    echo "fuzz: the input that failed is $input;" \
      "put it in fuzz/crashes/ to replay it in every test run"
  done
  echo "fuzz: failed (the whole log is $log)"
  exit 1
fi
rmdir "$artifacts" 2>/dev/null || true  # slow inputs may be kept there
grep '^Done' "$log" | sed 's/^/fuzz: /'
