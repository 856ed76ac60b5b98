#!/usr/bin/env bash
# Builds every fuzz target (fuzz/<name>_fuzz.cpp) with clang into build-fuzz/ and runs them
# all at once for SECONDS (default 60), each over a copy of its seeds in fuzz/<name>_corpus/.
# A crash fails the run and names the input that caused it. Without clang++ and its libFuzzer
# it says so in one line and succeeds, so that CI goes on: clang is some 230 MB to install,
# too much for one minute of fuzzing.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build="$repo/build-fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: skipped, there is no clang++ (the fuzzers need clang's libFuzzer)"
  exit 0
fi
work=$(mktemp -d)
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop_all EXIT
cat >"$work/probe.cpp" <<'PROBE'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
PROBE
if ! clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
  echo "fuzz: skipped, clang++ cannot link libFuzzer here (Debian: libclang-rt-dev)"
  exit 0
fi

names=()
for entry in "$repo"/fuzz/*_fuzz.cpp; do
  name=$(basename "$entry" _fuzz.cpp)
  names+=("$name")
done
CXX=clang++ cmake -S "$repo" -B "$build" -DVUX_FUZZ=ON -DVUX_TESTS=OFF >/dev/null
cmake --build "$build" --target "${names[@]/%/_fuzz}" --parallel "$(nproc)" >/dev/null

# Each run keeps what fails in a folder of its own, so that no earlier finding is lost.
stamp=$(date +%Y%m%d-%H%M%S)
echo "fuzz: $seconds s of ${names[*]/%/_fuzz}, at once, each over a copy of its seeds"
for name in "${names[@]}"; do
  mkdir -p "$work/$name" "$build/crashes/$name/$stamp"
  cp "$repo/fuzz/${name}_corpus"/* "$work/$name/"
  # -timeout: an input that takes 10 s is a hang, and fails the run as a crash does.
  "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="$build/crashes/$name/$stamp/" "$work/$name" \
    >"$build/${name}_fuzz.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build/${name}_fuzz.log"
  if wait "${pids[$i]}"; then
    grep '^Done' "$log" | sed "s/^/fuzz: ${name}_fuzz: /"
    rmdir "$build/crashes/$name/$stamp" 2>/dev/null || true  # slow inputs may be kept there
    continue
  fi
  failed=1
  tail -n 60 "$log"
  for input in "$build/crashes/$name/$stamp"/*; do
    [ -e "$input" ] || continue
    echo "fuzz: the input that failed ${name}_fuzz is $input;" \
      "put it in fuzz/${name}_crashes/ to replay it in every test run"
  done
  echo "fuzz: ${name}_fuzz failed (the whole log is $log)"
done
pids=()
exit "$failed"
