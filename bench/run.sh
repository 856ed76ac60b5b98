#!/usr/bin/env bash
# Times vux against a floor of its own and against peer tools, on fixtures made in a temporary
# folder, and prints one table of medians, ratios to the floor and peak memory. The commands
# of a fixture run in rounds (bench/interleave.cpp), so that the noise of a shared machine
# falls on all of them alike.
#
#   bench/run.sh                    # everything (about half an hour on two cores)
#   BENCH_FLAT="1000 100000" BENCH_TREE=5000 BENCH_RUNS=3 bench/run.sh
#
# BENCH_FLAT: sizes of the flat folders (0: none); BENCH_TREE: folders in the tree (0: none);
# BENCH_FAT=0 leaves out the FAT images; BENCH_RUNS: timed rounds after a warm-up round
# (six times as many for the quick FAT images);
# BENCH_PEERS=0 times vux and the floor only; BENCH_DIR: where the fixtures go.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
flat_sizes=${BENCH_FLAT:-"1000 10000 100000 1000000"}
[ "$flat_sizes" = 0 ] && flat_sizes=""
tree_size=${BENCH_TREE:-20000}
with_fat=${BENCH_FAT:-1}
runs=${BENCH_RUNS:-5}
with_peers=${BENCH_PEERS:-1}

"$repo/scripts/install-deps.sh" cmake g++ make time dosfstools mtools exa lsd tree

build="$repo/build-bench"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVUX_TESTS=OFF -DVUX_SANITIZE=OFF \
  >/dev/null
cmake --build "$build" --target vux --parallel "$(nproc)" >/dev/null
vux="$build/vux"
for tool in make_fixture floor pty_bytes interleave; do
  g++ -std=c++20 -O2 -o "$build/$tool" "$repo/bench/$tool.cpp" -lutil
done

work=${BENCH_DIR:-$(mktemp -d)}
trap 'rm -rf "$work"' EXIT
results="$work/results.txt"
: >"$results"
export MTOOLS_SKIP_CHECK=1
unset VUXVIEW

peak_mb() {  # peak resident memory of one run, in MB
  /usr/bin/time -v "$@" 2>&1 >/dev/null </dev/null |
    awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }'
}

# time_group <rounds> <fixture label> <label> <command> [<label> <command> ...]
# The first command is the one the others are measured against. Commands run in rounds, one
# run of each a round, so that a noisy machine slows them alike.
time_group() {
  local rounds=$1 fixture=$2
  shift 2
  local labels=() commands=()
  while [ $# -gt 0 ]; do
    labels+=("$1")
    commands+=("$2")
    shift 2
  done
  local medians
  mapfile -t medians < <("$build/interleave" "$rounds" "${commands[@]}")
  local i
  for i in "${!commands[@]}"; do
    local memory
    # shellcheck disable=SC2086
    memory=$(peak_mb ${commands[$i]})
    printf '%-22s %-28s %10.1f %8.2fx %9s\n' "$fixture" "${labels[$i]}" "${medians[$i]}" \
      "$(awk -v m="${medians[$i]}" -v f="${medians[0]}" 'BEGIN { print m / f }')" "$memory" \
      >>"$results"
  done
}

# check_listing <folder> <count>: one listing of the folder as it is timed, with no keys to
# read, holds every entry and no pause (the program tests show this on smaller folders).
check_listing() {
  local out="$work/listing.txt"
  VUX_DRIVE_D=$1 "$vux" -p -l1000000 D: </dev/null >"$out"
  local entries pauses
  # After the row count's empty line, rows of one or two entries, then the totals line.
  entries=$(awk 'NR > 1 && !/ Bytes in / { n += substr($0, 39, 3) == " | " ? 2 : 1 }
                 END { print n + 0 }' "$out")
  pauses=$(grep -c 'Press any key' "$out" || true)
  if [ "$entries" != "$2" ] || [ "$pauses" != 0 ] || ! grep -q " Bytes in $2 Files " "$out"; then
    echo "bench: the listing of $2 files shows $entries entries and $pauses pauses" >&2
    exit 1
  fi
  echo "checked: the listing of $2 files shows all $entries entries and no pause" >&2
  rm -f "$out"
}

for size in $flat_sizes; do
  dir="$work/flat$size"
  echo "making a folder of $size files" >&2
  "$build/make_fixture" flat "$dir" "$size"
  check_listing "$dir" "$size"
  args=(floor "$build/floor list $dir"
        "vux -p" "$vux -p -l1000000 D:"
        "vux (by name)" "$vux -l1000000 D:"
        "vux -S" "$vux -S -l1000000 D:")
  if [ "$with_peers" = 1 ]; then
    args+=("ls -l -U" "ls -l -U $dir" "ls -l" "ls -l $dir" "exa -l" "exa -l $dir"
           "lsd -l" "lsd -l $dir")
  fi
  echo "timing the folder of $size files" >&2
  VUX_DRIVE_D=$dir time_group "$runs" "flat $size" "${args[@]}"
  rm -rf "$dir"
done

if [ "$tree_size" -gt 0 ]; then
  dir="$work/tree"
  echo "making a tree of $tree_size folders" >&2
  "$build/make_fixture" tree "$dir" "$tree_size"
  args=(floor "$build/floor tree $dir" "vux -t" "$vux -t D:")
  if [ "$with_peers" = 1 ]; then
    args+=("tree -d" "tree -d $dir" "find -type d" "find $dir -type d")
  fi
  echo "timing the tree" >&2
  VUX_DRIVE_D=$dir time_group "$runs" "tree $tree_size" "${args[@]}"
fi

if [ "$with_fat" = 1 ]; then
  src="$work/fatfiles"
  "$build/make_fixture" flat83 "$src" 5000
  mkdir -p "$src/SUB1" "$src/SUB2"
  "$build/make_fixture" flat83 "$src/SUB1/INNER" 500
  for fat in 16 32; do
    image="$work/fat$fat.img"
    echo "making a FAT$fat image" >&2
    mkfs.fat -C -F "$fat" -r 8192 "$image" $((400 * 1024)) >/dev/null
    mcopy -i "$image" -s -Q "$src"/* ::/ 2>/dev/null
    args=("mdir" "mdir -i $image ::"
          "vux -p A:" "$vux -p -l1000000 A:"
          "vux A: (by name)" "$vux -l1000000 A:"
          "vux -t A:\\" "$vux -t A:")
    echo "timing the FAT$fat image" >&2
    VUX_DRIVE_A=$image time_group $((runs * 6)) "FAT$fat 5000" "${args[@]}"
  done
fi

# One Down in the full-screen views against a page (a full redraw).
redraw_bytes() {
  local label=$1
  shift
  "$build/pty_bytes" 25 pgdn down down -- "$@" |
    awk -v label="$label" '
      $1 == "pgdn" { page = $2 } $1 == "down" { down = $2 }
      END { printf "%-22s %-28s %10s %8s %9s\n", "terminal 80x25", label,
            down " B", page " B", sprintf("%.2f", down / page) }'
}
dir="$work/view"
"$build/make_fixture" flat "$dir" 1000
{
  printf '\n%-22s %-28s %10s %8s %9s\n' "" "" "one Down" "one PgDn" "ratio"
  VUX_DRIVE_D=$dir redraw_bytes "viewer (vux -v)" "$vux" -v D:
  if [ "$tree_size" -gt 0 ]; then
    VUX_DRIVE_D="$work/tree" redraw_bytes "tree browser (vux -t -v)" "$vux" -t -v D:
  fi
} >>"$results"

echo
echo "vux benchmark, $(date +%F), $(nproc) cores, $(uname -r); medians of $runs rounds"
printf '%-22s %-28s %10s %9s %9s\n' fixture command "median ms" "x floor" "peak MB"
cat "$results"
