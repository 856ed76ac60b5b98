#!/usr/bin/env bash
# Times vux against floors of its own and against peer tools, on fixtures made in a temporary
# folder, and prints one table of medians, ratios to the floors and peak memory. The commands
# of a fixture run in rounds (bench/interleave.cpp), so that the noise of a shared machine
# falls on all of them alike.
#
#   bench/run.sh                    # everything (about half an hour on two cores)
#   BENCH_FLAT="1000 100000" BENCH_TREE=5000 BENCH_RUNS=3 bench/run.sh
#   taskset -c 0,1 bench/run.sh     # as on a machine of two cores
#
# BENCH_SMALL=0 leaves out the small folders (10 and 150 entries), BENCH_SMALL_RUNS their runs
# of each command (hyperfine's, 300 unless told);
# BENCH_FLAT: sizes of the flat folders (0: none); BENCH_ARGS: names the shell hands over in the
# argument-list rows (0: none); BENCH_TREE: folders in the tree (0: none);
# BENCH_WALK: folders of the tree that -r and -b walk, ten files in each (0: none);
# BENCH_FAT=0 leaves out the FAT images; BENCH_BIG_FAT=0 the sparse 30 GiB FAT32 image;
# BENCH_JOLIET=0 the CD-ROM image of 16,000 folders in one with Joliet names;
# BENCH_COLD=0 the rows with the page cache dropped before every run (100,000 files and the
# tree; they need root); BENCH_RUNS: timed rounds after a warm-up round (six times as many for
# the quick FAT images), BENCH_COLD_RUNS those of the cold rows; BENCH_PEERS=0 times vux and
# the floors only; BENCH_DIR: where the fixtures go.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
with_small=${BENCH_SMALL:-1}
small_runs=${BENCH_SMALL_RUNS:-300}
flat_sizes=${BENCH_FLAT:-"1000 10000 100000 1000000"}
[ "$flat_sizes" = 0 ] && flat_sizes=""
arg_count=${BENCH_ARGS:-40000}
tree_size=${BENCH_TREE:-20000}
walk_size=${BENCH_WALK:-20000}
with_fat=${BENCH_FAT:-1}
with_big_fat=${BENCH_BIG_FAT:-1}
with_joliet=${BENCH_JOLIET:-1}
with_cold=${BENCH_COLD:-1}
runs=${BENCH_RUNS:-5}
cold_runs=${BENCH_COLD_RUNS:-3}
with_peers=${BENCH_PEERS:-1}
cores=$(nproc)
# As many threads as vux reads a large folder's statuses with: the parallel floor's.
threads=$((cores < 8 ? cores : 8))

"$repo/scripts/install-deps.sh" cmake g++ make time dosfstools mtools exa lsd tree hyperfine \
  genisoimage fd-find
# eza where the system has it (after Debian 12), exa before.
eza=exa
command -v eza >/dev/null 2>&1 && eza=eza

build="$repo/build-bench"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVUX_TESTS=OFF -DVUX_SANITIZE=OFF \
  >/dev/null
cmake --build "$build" --target vux --parallel "$(nproc)" >/dev/null
vux="$build/vux"
for tool in make_fixture floor pty_bytes interleave; do
  g++ -std=c++20 -O2 -pthread -o "$build/$tool" "$repo/bench/$tool.cpp" -lutil
done

work=${BENCH_DIR:-$(mktemp -d)}
trap 'rm -rf "$work"' EXIT
results="$work/results.txt"
notes="$work/notes.txt"
: >"$results"
: >"$notes"
export MTOOLS_SKIP_CHECK=1
unset VUXVIEW

peak_mb() {  # peak resident memory of one run, in MB
  /usr/bin/time -v "$@" 2>&1 >/dev/null </dev/null |
    awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }'
}

# time_group <rounds> <fixture label> <second floor> <label> <command> [<label> <command> ...]
# The first command is the floor the others are measured against; <second floor> is the
# index of another command they are measured against too, or "-". Commands run in rounds, one
# run of each a round, so that a noisy machine slows them alike. With cold=1 the page cache is
# dropped before every run, and peak memory is not measured.
time_group() {
  local rounds=$1 fixture=$2 second=$3
  shift 3
  local labels=() commands=()
  while [ $# -gt 0 ]; do
    labels+=("$1")
    commands+=("$2")
    shift 2
  done
  local medians flags=()
  [ "${cold:-0}" = 1 ] && flags=(--cold)
  mapfile -t medians < <("$build/interleave" "${flags[@]}" "$rounds" "${commands[@]}")
  local i
  for i in "${!commands[@]}"; do
    local memory=- against_second=-
    # shellcheck disable=SC2086
    [ "${cold:-0}" = 1 ] || memory=$(peak_mb ${commands[$i]})
    if [ "$second" != - ]; then
      against_second=$(awk -v m="${medians[$i]}" -v f="${medians[$second]}" \
        'BEGIN { printf "%.2fx", m / f }')
    fi
    printf '%-24s %-28s %10.1f %8.2fx %9s %9s\n' "$fixture" "${labels[$i]}" "${medians[$i]}" \
      "$(awk -v m="${medians[$i]}" -v f="${medians[0]}" 'BEGIN { print m / f }')" \
      "$against_second" "$memory" >>"$results"
  done
}

# time_small <runs> <fixture label> <label> <command> [<label> <command> ...]: each command run
# <runs> times by hyperfine in the current folder, output to /dev/null, the first the one the
# others are measured against. hyperfine runs one command's runs after another's, so that a
# shared machine's noise would fall on some more than others: the runs go in ten passes,
# the commands in another order in each, and a command's time is the median of its passes'
# medians. A run takes a few milliseconds, most of it the start-up, so the rows give two
# decimals.
time_small() {
  local runs=$1 fixture=$2
  shift 2
  local labels=() commands=()
  while [ $# -gt 0 ]; do
    labels+=("$1")
    commands+=("$2")
    shift 2
  done
  local passes=10 count=${#commands[@]} csv="$work/hyperfine.csv" pass i
  local per_pass=$(((runs + passes - 1) / passes))
  local times=()  # for each command, its passes' medians, one a line
  for ((pass = 0; pass < passes; pass++)); do
    local order=()
    for ((i = 0; i < count; i++)); do order+=($(((i + pass) % count))); done
    local ordered=()
    for i in "${order[@]}"; do ordered+=("${commands[$i]}"); done
    hyperfine -N --warmup 5 --runs "$per_pass" --export-csv "$csv" "${ordered[@]}" \
      >/dev/null 2>&1
    local pass_medians
    mapfile -t pass_medians < <(awk -F, 'NR > 1 { printf "%.4f\n", $4 * 1000 }' "$csv")
    for i in "${!order[@]}"; do times[${order[$i]}]+="${pass_medians[$i]}"$'\n'; done
  done
  local medians=()
  for ((i = 0; i < count; i++)); do
    medians+=("$(printf '%s' "${times[$i]}" | sort -g |
      awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')")
  done
  for i in "${!commands[@]}"; do
    local memory
    # shellcheck disable=SC2086
    memory=$(peak_mb ${commands[$i]})
    printf '%-24s %-28s %10.2f %8.2fx %9s %9s\n' "$fixture" "${labels[$i]}" "${medians[$i]}" \
      "$(awk -v m="${medians[$i]}" -v f="${medians[0]}" 'BEGIN { print m / f }')" - "$memory" \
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
  if [ "$entries" != "$2" ] || [ "$pauses" != 0 ] || ! grep -Eq " Bytes in +$2 Files " "$out"; then
    echo "bench: the listing of $2 files shows $entries entries and $pauses pauses" >&2
    exit 1
  fi
  echo "checked: the listing of $2 files shows all $entries entries and no pause" >&2
  rm -f "$out"
}

# Whether the page cache may be dropped here; says so once where it may not.
can_drop_caches() {
  [ "$with_cold" = 1 ] || return 1
  if "$build/interleave" --cold 1 true >/dev/null 2>&1; then return 0; fi
  echo "cold rows left out: the page cache cannot be dropped here (it needs root)" >>"$notes"
  with_cold=0
  return 1
}

# The folders a user lists a hundred times a day: ten entries, and as many as /etc holds.
if [ "$with_small" = 1 ]; then
  for size in 10 150; do
    dir="$work/small$size"
    "$build/make_fixture" flat "$dir" "$size"
    check_listing "$dir" "$size"
    args=("ls -l" "ls -l" "vux -l1000" "$vux -l1000" "ls" "ls")
    [ "$with_peers" = 1 ] && args+=("$eza -l" "$eza -l" "lsd -l" "lsd -l")
    echo "timing the folder of $size files" >&2
    (cd "$dir" && time_small "$small_runs" "$size files, in it" "${args[@]}")
    rm -rf "$dir"
  done
fi

for size in $flat_sizes; do
  dir="$work/flat$size"
  echo "making a folder of $size files" >&2
  "$build/make_fixture" flat "$dir" "$size"
  check_listing "$dir" "$size"
  floors=(floor "$build/floor list $dir"
          "floor, $threads threads" "$build/floor plist $dir $threads")
  listings=("vux -p" "$vux -p -l1000000 D:"
            "vux (by name)" "$vux -l1000000 D:")
  args=("${floors[@]}" "${listings[@]}" "vux -S" "$vux -S -l1000000 D:")
  if [ "$with_peers" = 1 ]; then
    args+=("ls -l -U" "ls -l -U $dir" "ls -l" "ls -l $dir" "exa -l" "exa -l $dir"
           "lsd -l" "lsd -l $dir")
  fi
  echo "timing the folder of $size files" >&2
  VUX_DRIVE_D=$dir time_group "$runs" "flat $size" 1 "${args[@]}"
  if [ "$size" = 100000 ] && can_drop_caches; then
    echo "timing the folder of $size files, cold" >&2
    VUX_DRIVE_D=$dir cold=1 time_group "$cold_runs" "flat $size, cold" 1 \
      "${floors[@]}" "${listings[@]}" "ls -l" "ls -l $dir"
  fi
  rm -rf "$dir"
done

# Argument lists as a shell expands them: every name of a folder of 8.3 names, as patterns,
# as exclusions and as host paths, against ls -l with the same list. Each command is a
# script, since the list is longer than one argument may be.
if [ "$arg_count" -gt 0 ]; then
  dir="$work/args"
  echo "making a folder of $arg_count files for the argument lists" >&2
  mkdir -p "$dir"
  "$build/make_fixture" flat83 "$dir/names" "$arg_count"
  # script NAME FOLDER COMMAND: a script that runs COMMAND in FOLDER; prints how to run it.
  script() {
    printf 'cd %s && exec %s >/dev/null\n' "$2" "$3" >"$dir/$1.sh"
    echo "bash $dir/$1.sh"
  }
  args=("ls -l names/*" "$(script ls "$dir" 'ls -l names/*')"
        "vux names/*" "$(script host "$dir" "$vux -l1000000 names/*")"
        "vux * (in the folder)" "$(script names "$dir/names" "$vux -l1000000 *")"
        "vux -x * (in the folder)" "$(script exclude "$dir/names" "$vux -l1000000 -x *")")
  echo "timing the argument lists" >&2
  time_group "$runs" "$arg_count arguments" - "${args[@]}"
  rm -rf "$dir"
fi

if [ "$tree_size" -gt 0 ]; then
  dir="$work/tree"
  echo "making a tree of $tree_size folders" >&2
  "$build/make_fixture" tree "$dir" "$tree_size"
  args=(floor "$build/floor tree $dir" "floor, d_type" "$build/floor dtree $dir"
        "vux -t" "$vux -t D:")
  if [ "$with_peers" = 1 ]; then
    args+=("tree -d" "tree -d $dir" "find -type d" "find $dir -type d")
  fi
  echo "timing the tree" >&2
  VUX_DRIVE_D=$dir time_group "$runs" "tree $tree_size" 1 "${args[@]}"
  if can_drop_caches; then
    echo "timing the tree, cold" >&2
    VUX_DRIVE_D=$dir cold=1 time_group "$cold_runs" "tree $tree_size, cold" 1 "${args[@]}"
  fi
fi

# The walks across folders: every entry with its status (-r against ls -lR and find -ls), and
# bare paths by a pattern (-r -b against find -name and fd), on a tree of folders with ten files
# each, a fifth of them .txt. The floors walk it and stat every entry, or walk it alone.
if [ "$walk_size" -gt 0 ]; then
  dir="$work/walk"
  echo "making a tree of $walk_size folders of ten files" >&2
  "$build/make_fixture" ftree "$dir" "$walk_size" 10
  listed=(floor "$build/floor tree $dir" "floor, $threads threads" "$build/floor ptree $dir $threads"
          "vux -r" "$vux -r -l1000000 D:")
  bare=(floor "$build/floor dtree $dir" "floor, $threads threads" "$build/floor pdtree $dir $threads"
        "vux -r -b *.txt" "$vux -r -b D:\\*.txt")
  if [ "$with_peers" = 1 ]; then
    listed+=("ls -lR" "ls -lR $dir" "find -ls" "find $dir -ls")
    bare+=("find -name *.txt" "find $dir -name *.txt" "fd -g *.txt" "fdfind -g *.txt $dir")
  fi
  echo "timing the walks" >&2
  VUX_DRIVE_D=$dir time_group "$runs" "walk $walk_size, all" 1 "${listed[@]}"
  VUX_DRIVE_D=$dir time_group "$runs" "walk $walk_size, *.txt" 1 "${bare[@]}"
  if can_drop_caches; then
    echo "timing the walks, cold" >&2
    VUX_DRIVE_D=$dir cold=1 time_group "$cold_runs" "walk $walk_size, all, cold" 1 "${listed[@]}"
    VUX_DRIVE_D=$dir cold=1 time_group "$cold_runs" "walk $walk_size, *.txt, cold" 1 "${bare[@]}"
  fi
  rm -rf "$dir"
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
    VUX_DRIVE_A=$image time_group $((runs * 6)) "FAT$fat 5000" - "${args[@]}"
  done
fi

# A large FAT32 of 4 KB clusters (7.86 million), sparse, with one file in one folder: the time
# goes to counting the free clusters, which VUX reads from the FAT (mdir from the FSInfo
# sector, which may be stale).
if [ "$with_big_fat" = 1 ]; then
  image="$work/fat32-30g.img"
  echo "making a sparse FAT32 image of 30 GiB" >&2
  mkfs.fat -C -F 32 -S 512 -s 8 "$image" $((30 * 1024 * 1024)) >/dev/null
  echo one >"$work/one.txt"
  mmd -i "$image" ::/DIR
  mcopy -i "$image" "$work/one.txt" ::/DIR/ONE.TXT
  echo "timing the 30 GiB FAT32 image" >&2
  VUX_DRIVE_A=$image time_group $((runs * 6)) "FAT32 30 GiB, one file" - \
    "mdir" "mdir -i $image ::/DIR" "vux A:\\DIR\\" "$vux -l1000000 A:\\DIR\\"
  rm -f "$image"
fi

# A CD-ROM image whose one folder holds 16,000 folders, with Joliet names (ISO level 3, so
# that each pairs by its whole name): pairing the two trees' records is the time. isoinfo
# lists the paths of the whole image.
if [ "$with_joliet" = 1 ]; then
  src="$work/joliet"
  mkdir -p "$src"
  "$build/make_fixture" folders "$src/top" 16000
  image="$work/joliet.iso"
  echo "making a CD-ROM image of 16,000 folders" >&2
  genisoimage -quiet -J -iso-level 3 -o "$image" "$src" 2>/dev/null
  rm -rf "$src"
  echo "timing the CD-ROM image" >&2
  VUX_DRIVE_E=$image time_group "$runs" "Joliet, 16,000 folders" - \
    "isoinfo -J -f" "isoinfo -i $image -J -f" "vux -n E:\\TOP\\" "$vux -n -l1000000 E:\\TOP\\"
  rm -f "$image"
fi

# One Down in the full-screen views against a page (a full redraw).
redraw_bytes() {
  local label=$1
  shift
  "$build/pty_bytes" 25 pgdn down down -- "$@" |
    awk -v label="$label" '
      $1 == "pgdn" { page = $2 } $1 == "down" { down = $2 }
      END { printf "%-24s %-28s %10s %8s %9s\n", "terminal 80x25", label,
            down " B", page " B", sprintf("%.2f", down / page) }'
}
dir="$work/view"
"$build/make_fixture" flat "$dir" 1000
{
  printf '\n%-24s %-28s %10s %8s %9s\n' "" "" "one Down" "one PgDn" "ratio"
  VUX_DRIVE_D=$dir redraw_bytes "viewer (vux -v)" "$vux" -v D:
  if [ "$tree_size" -gt 0 ]; then
    VUX_DRIVE_D="$work/tree" redraw_bytes "tree browser (vux -t -v)" "$vux" -t -v D:
  fi
} >>"$results"

echo
echo "vux benchmark, $(date +%F), $cores cores (the parallel floor and vux's status reads on" \
  "$threads threads), $(uname -r); medians of $runs rounds, $cold_runs for the cold rows"
printf '%-24s %-28s %10s %9s %9s %9s\n' fixture command "median ms" "x floor" "x floor 2" \
  "peak MB"
cat "$results"
cat "$notes"
