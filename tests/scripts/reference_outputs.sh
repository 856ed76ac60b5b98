#!/usr/bin/env bash
# Runs a fixed set of vux commands over fixtures made here, so that two builds can be shown to
# write the same bytes: one line per case, "<case> <md5 of stdout> <md5 of stderr> <status>".
#   reference_outputs.sh VUX [WORK_FOLDER]    the table, on standard output
#   reference_outputs.sh --compare OLD NEW    both on the same fixtures: the cases that differ
#                                             with a diff of their outputs, and status 1
# The fixtures sit in WORK_FOLDER/fx (a fresh temporary folder when none is given), on a tmpfs of
# their own as root, so that the free space every totals line shows is the same on each run;
# without root the free figures are masked before hashing. The fixtures' own path is written as
# <FIXTURES> wherever it shows, so the table does not depend on where the run took place.
# DOS paths end in a backslash inside single quotes:
# shellcheck disable=SC1003
set -euo pipefail
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1710510310 MTOOLSRC=/dev/null MTOOLS_SKIP_CHECK=1

usage() {
  echo "usage: $0 VUX [WORK_FOLDER] | $0 --compare OLD_VUX NEW_VUX" >&2
  exit 2
}
die() {
  echo "reference_outputs: $*" >&2
  exit 2
}
note() { echo "reference_outputs: $*" >&2; }
# A fixture tool, its chatter shown only when it fails.
quiet() {
  local said
  said=$("$@" 2>&1 </dev/null) || die "$1 failed:"$'\n'"$said"
}

compare=0
if [ "${1:-}" = --compare ]; then
  [ $# -eq 3 ] || usage
  compare=1 old_vux=$2 new_vux=$3 work_arg=''
else
  if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
  old_vux=$1 new_vux='' work_arg=${2:-}
fi
absolute_binary() {
  if [ ! -f "$1" ] || [ ! -x "$1" ]; then die "$1: no executable file"; fi
  realpath "$1"
}
old_vux=$(absolute_binary "$old_vux")
[ -z "$new_vux" ] || new_vux=$(absolute_binary "$new_vux")

for tool in mkfs.fat mcopy mmd mattrib sfdisk qemu-img xorriso genisoimage md5sum perl truncate \
  mkfifo setsid timeout setpriv diff; do
  command -v "$tool" >/dev/null ||
    die "$tool is missing (dosfstools, mtools, fdisk, qemu-utils, xorriso, genisoimage)"
done

# --- the work folder, its tmpfs and their removal on every way out ---------------------------
made_work=0 mounted=0
if [ -n "$work_arg" ]; then
  mkdir -p "$work_arg" && work=$(realpath "$work_arg")
  if [ -e "$work/fx" ] || [ -e "$work/out" ]; then
    die "$work holds fx or out from an earlier run: give an empty or new WORK_FOLDER"
  fi
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/vux-reference.XXXXXX")
  made_work=1
fi
fx=$work/fx
cleanup() {
  cd /
  # The folders made unreadable for the permission cases would stop rm.
  [ ! -d "$fx/perm" ] || chmod -R u+rwx "$fx/perm" 2>/dev/null || true
  if [ "$mounted" = 1 ]; then umount "$fx" || umount -l "$fx" || true; fi
  if [ "$made_work" = 1 ]; then rm -rf "$work"; else rm -rf "$fx"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
# Lets nobody, who runs the permission cases, reach the fixtures.
[ "$made_work" = 0 ] || chmod 755 "$work"
mkdir "$fx"
mask_free=1
if [ "$(id -u)" != 0 ]; then
  note "not root: no tmpfs of its own, so the free-space figures are masked"
elif ! mount -t tmpfs -o size=1g,mode=0755,huge=never vux-reference "$fx"; then
  note "no tmpfs could be mounted, so the free-space figures are masked"
else
  mounted=1 mask_free=0
fi

# --- fixtures ----------------------------------------------------------------------------------
# A file of SIZE bytes (sparse: only its size and date are listed) dated DATE (UTC).
file() {
  truncate -s "$2" "$1"
  touch -d "$3" "$1"
}
folder() { mkdir -p "$@"; }

make_host_tree() {
  local h=$fx/dos/host i
  folder "$h" "$fx/dos/OTHER/SUB"
  file "$fx/dos/readme.1st" 100 '2020-05-05 05:05:05'
  cd "$h"
  file README.TXT 1234 '2026-12-24 10:30:00'
  file readme.txt 10 '2026-12-24 10:30:00'
  file Notes.txt 300 '2015-06-15 18:45:00'
  file notes.txt 301 '2015-06-15 18:45:02'
  file CMakeLists.txt 4097 '2023-11-02 07:08:09'
  file 'Long Mixed Case Name.Text' 512 '2019-02-03 04:05:06'
  file 'my file.txt' 1 '2021-08-09 23:59:59'
  file x.backup.old 4096 '2018-01-01 00:00:00'
  file a+b=c.txt 17 '2018-01-01 12:00:00'
  file 'café.txt' 33 '2022-02-22 22:22:22'
  file $'ctl\001.txt' 44 '2022-02-22 22:22:23'
  file $'line\nfeed.txt' 55 '2022-02-22 22:22:24'
  file VERYLO~1.TXT 66 '2017-07-07 07:07:07'
  file verylongname1.txt 67 '2017-07-07 07:07:07'
  file Makefile 2048 '2016-03-04 05:06:07'
  file file1.c 999 '2024-01-01 00:00:00'
  file file2.h 1000 '2024-01-01 00:00:00'
  file old.txt 5 '1975-06-01 10:00:00'
  file edge80.txt 6 '1980-01-01 00:00:00'
  file y2k.txt 7 '1999-12-31 23:59:59'
  file leap.txt 8 '2000-02-29 12:00:00'
  file late.txt 9 '2107-12-31 23:59:00'
  file future.txt 10 '2110-01-01 00:00:00'
  file nine.bin 9999999 '2025-05-05 12:34:56'
  file ten.bin 10000000 '2025-05-05 12:34:56'
  file big.bin 5368709120 '2025-05-06 01:02:03'
  file .hidden 7 '2014-04-04 04:04:04'
  file rdonly.txt 123 '2013-03-03 03:03:03'
  chmod 444 rdonly.txt
  mkfifo fifo
  touch -d '2012-12-12 12:12:12' fifo
  folder .config deep/l2/l3/l4 'deep/l2/Long Sub Folder' deep/.git 'My Documents' EMPTY many
  file .config/settings 11 '2014-04-04 04:04:05'
  file deep/one.txt 1 '2011-01-01 01:01:01'
  file deep/l2/two.txt 22 '2011-01-01 01:01:02'
  file deep/l2/l3/three.txt 333 '2011-01-01 01:01:03'
  file deep/l2/l3/l4/four.txt 4444 '2011-01-01 01:01:04'
  file 'deep/l2/Long Sub Folder/inside.txt' 5 '2011-01-01 01:01:05'
  file deep/.git/HEAD 23 '2011-01-01 01:01:06'
  file 'My Documents/Letter to Bob.doc' 20480 '2010-10-10 10:10:10'
  file 'My Documents/budget.xls' 8192 '2010-10-11 11:11:11'
  ln -s deep link_dir
  ln -s nowhere dangling
  touch -h -d '2009-09-09 09:09:09' link_dir dangling
  cd many
  for i in $(seq -w 1 40); do
    file "file$i.txt" $(((10#$i % 8) * 1000 + 10#$i % 3)) "2020-01-0$((10#$i % 5 + 1)) 09:30:00"
  done
  for i in $(seq 41 55); do
    file "Long Entry Name $i.dat" $((i * 4099)) "2021-03-$((i - 30)) 1$((i % 10)):00:00"
  done
  for i in 1 2 3; do folder "SUB$i"; done
  file x56 0 '2005-05-05 05:05:05'
  file X57 1 '2005-05-05 05:05:05'
  file '.dot58' 2 '2005-05-05 05:05:05'
  file 'Zed 59.TXT' 3 '2005-05-05 05:05:05'
  file 'zed 59.txt' 4 '2005-05-05 05:05:05'
  # Enough entries that their statuses are read on several threads, and alias tails past ~99.
  folder "$fx/dos/wide"
  cd "$fx/dos/wide"
  for i in $(seq -w 1 300); do
    file "W$i.DAT" $((10#$i * 37 % 1000)) "2022-0$((10#$i % 9 + 1))-15 10:00:00"
    file "Wide Long Name $i.Data" $((10#$i * 53 % 5000)) "2023-0$((10#$i % 9 + 1))-15 10:00:00"
  done
  cd "$fx"
  folder perm/locked perm/noexec
  file perm/noexec/inside.txt 10 '2008-08-08 08:08:08'
}

# The tree copied to every FAT volume; FULL=1 adds a folder of many files and a large file.
make_fat_source() {
  local s=$fx/src/fat i
  folder "$s/many"
  cd "$s"
  file README.TXT 1234 '2026-12-24 10:30:00'
  file 'Long File Name.txt' 4097 '2019-02-03 04:05:06'
  file lower.txt 12 '2000-02-29 12:00:00'
  file HIDDEN.SYS 2048 '1994-05-31 06:22:00'
  file RDONLY.TXT 99 '1999-12-31 23:59:58'
  file NOARCH.DAT 512 '1980-01-01 00:00:00'
  file 'Another Long Name.doc' 70000 '2002-02-02 14:14:14'
  file INNER.TXT 1 '2003-03-03 03:03:02'
  file DEEP.TXT 7 '2004-04-04 04:04:04'
  file TEN.BIN 10000000 '2025-05-05 12:34:56'
  file BIG.DAT 3000000 '2025-05-05 12:00:00'
  for i in $(seq -w 1 50); do
    file "many/F$i.TXT" $((10#$i * 100 % 700)) "2020-01-0$((10#$i % 5 + 1)) 09:30:00"
  done
  cd "$fx"
}

# fat_fill IMAGE_SPEC MARKER FULL: mtools' view of one volume (image or image@@offset).
fat_fill() {
  local i=$1 marker=$2 full=$3 s=$fx/src/fat
  file "$fx/src/$marker" 42 '2024-06-01 12:00:00'
  mcopy -m -i "$i" "$fx/src/$marker" "$s/README.TXT" "$s/Long File Name.txt" "$s/lower.txt" \
    "$s/HIDDEN.SYS" "$s/RDONLY.TXT" "$s/NOARCH.DAT" ::/
  mmd -i "$i" ::/DIR1 ::/DIR1/SUB2 ::/DIR1/SUB2/SUB3 '::/Long folder name' ::/HIDDIR ::/SYSDIR
  mcopy -m -i "$i" "$s/DEEP.TXT" ::/DIR1/SUB2/SUB3/
  mcopy -m -i "$i" "$s/INNER.TXT" "$s/Another Long Name.doc" '::/Long folder name/'
  mattrib -i "$i" +h +s ::/HIDDEN.SYS
  mattrib -i "$i" +r ::/RDONLY.TXT
  mattrib -i "$i" -a ::/NOARCH.DAT
  mattrib -i "$i" +h ::/HIDDIR
  mattrib -i "$i" +s ::/SYSDIR
  if [ "$full" = 1 ]; then
    mmd -i "$i" ::/MANY
    mcopy -m -i "$i" "$s"/many/* ::/MANY/
    mcopy -m -i "$i" "$s/BIG.DAT" ::/
    # Written after BIG.DAT, so a copy of the image cut short loses this folder.
    mmd -i "$i" ::/LATE
    mcopy -m -i "$i" "$s/INNER.TXT" ::/LATE/
  fi
}

make_fat_images() {
  local g=$fx/img
  folder "$g"
  quiet mkfs.fat -C -F 12 --invariant -n FLOPPY "$g/floppy.img" 1440
  fat_fill "$g/floppy.img" FLOPPY.TXT 0
  quiet mkfs.fat -C -F 16 --invariant -n 'SIXTEEN' "$g/fat16.img" 16384
  fat_fill "$g/fat16.img" FAT16.TXT 1
  quiet mkfs.fat -C -F 32 -s 1 --invariant -n 'THIRTY TWO' "$g/fat32.img" 65536
  fat_fill "$g/fat32.img" FAT32.TXT 1
  mcopy -m -i "$g/fat32.img" "$fx/src/fat/TEN.BIN" ::/DIR1/
}

# A raw MBR disk: FAT12 and FAT16 primaries, an extended partition (3) with a FAT16 and a FAT32
# logical drive (5, 6), and an empty Linux partition (4); a GPT disk with a
# Linux partition, an EFI system partition and a basic data one; the first in every container.
make_disks() {
  local g=$fx/img
  truncate -s 100M "$g/disk.img"
  sfdisk --quiet "$g/disk.img" >/dev/null <<'EOF'
label: dos
label-id: 0x12345678
unit: sectors
start=2048, size=8192, type=1
start=10240, size=40960, type=6
start=51200, size=145408, type=5
start=196608, size=8192, type=83
start=53248, size=32768, type=e
start=88064, size=108544, type=c
EOF
  local start blocks bits per_cluster label
  while read -r start blocks bits per_cluster label; do
    quiet mkfs.fat -F "$bits" -s "$per_cluster" --invariant -n "$label" --offset="$start" \
      "$g/disk.img" "$blocks"
    fat_fill "$g/disk.img@@$((start * 512))" "$label.TXT" 0
  done <<'PARTITIONS'
2048 4096 12 4 PART1
10240 20480 16 1 PART2
53248 16384 16 2 LOGICAL5
88064 54272 32 1 LOGICAL6
PARTITIONS

  truncate -s 48M "$g/gpt.img"
  sfdisk --quiet "$g/gpt.img" >/dev/null <<'EOF'
label: gpt
label-id: 01234567-89AB-CDEF-0123-456789ABCDEF
unit: sectors
first-lba: 2048
start=2048, size=8192, type=L, uuid=11111111-1111-1111-1111-111111111111
start=10240, size=40960, type=U, uuid=22222222-2222-2222-2222-222222222222
start=51200, size=8192, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7, uuid=33333333-3333-3333-3333-333333333333
EOF
  quiet mkfs.fat -F 16 --invariant -n ESP --offset=10240 "$g/gpt.img" 20480
  fat_fill "$g/gpt.img@@$((10240 * 512))" ESP.TXT 0
  quiet mkfs.fat -F 12 --invariant -n BASICDATA --offset=51200 "$g/gpt.img" 4096
  fat_fill "$g/gpt.img@@$((51200 * 512))" DATA.TXT 0

  qemu-img convert -f raw -O vpc "$g/disk.img" "$g/disk.vhd"
  qemu-img convert -f raw -O vpc -o subformat=fixed "$g/disk.img" "$g/fixed.vhd"
  qemu-img convert -f raw -O vhdx "$g/disk.img" "$g/disk.vhdx"
  qemu-img convert -f raw -O qcow2 "$g/disk.img" "$g/disk.qcow2"
  qemu-img convert -f raw -O qcow2 -c "$g/disk.img" "$g/packed.qcow2"
  qemu-img convert -f raw -O vmdk "$g/disk.img" "$g/disk.vmdk"
  qemu-img convert -f raw -O vmdk -o subformat=twoGbMaxExtentSparse "$g/disk.img" "$g/split.vmdk"
  qemu-img convert -f raw -O vdi "$g/disk.img" "$g/disk.vdi"
  qemu-img convert -f raw -O vdi -o static=on "$g/disk.img" "$g/fixed.vdi"
}

make_isos() {
  local s=$fx/src/iso g=$fx/img i
  folder "$s/DIR1/SUB2/SUB3" "$s/Long Folder Name" "$s/MANY"
  cd "$s"
  file README.TXT 100 '2001-09-09 01:46:40'
  file 'A very long name.text' 2048 '2019-02-03 04:05:06'
  file lower.txt 12 '2000-02-29 12:00:00'
  file 'Mixed Case.Doc' 4097 '2006-06-06 18:06:06'
  file secret.txt 9 '2007-07-07 07:07:07'
  file old.txt 5 '1975-06-01 10:00:00'
  file noext 3 '2008-08-08 20:08:08'
  file DIR1/SUB2/SUB3/DEEP.TXT 7 '2004-04-04 04:04:04'
  file 'Long Folder Name/INNER.TXT' 1 '2003-03-03 03:03:03'
  for i in $(seq -w 1 30); do
    file "MANY/F$i.TXT" $((10#$i * 2049)) "2020-01-0$((10#$i % 5 + 1)) 23:30:00"
  done
  touch -d '2012-01-01 00:00:00' DIR1/SUB2/SUB3 DIR1/SUB2 DIR1 'Long Folder Name' MANY .
  cd "$fx"
  # xorriso takes its volume dates from SOURCE_DATE_EPOCH, and adds Rock Ridge unless told not to.
  quiet xorriso -as mkisofs -iso-level 1 --norock -V PLAIN -o "$g/plain.iso" "$s"
  quiet xorriso -as mkisofs -iso-level 1 --norock -J -V JOLIET -o "$g/joliet.iso" "$s"
  quiet xorriso -as mkisofs -iso-level 1 -R -V ROCKRIDGE -o "$g/rock.iso" "$s"
  quiet xorriso -as mkisofs -iso-level 2 --norock -V LEVEL2 -o "$g/level2.iso" "$s"
  # Only genisoimage sets the hidden flag; it dates the volume now, so those dates are set here.
  quiet genisoimage -iso-level 1 -V HIDDEN -hidden secret.txt -o "$g/hidden.iso" "$s"
  local field
  for field in 813 830 864; do
    printf '2024031513451000\0' |
      dd of="$g/hidden.iso" bs=1 seek=$((32768 + field)) conv=notrunc status=none
  done
}

make_damaged() {
  local g=$fx/img
  head -c 8192 "$g/fat16.img" >"$g/cut_head.img"
  head -c 2097152 "$g/fat16.img" >"$g/cut_data.img"
  head -c 1048576 /dev/zero >"$g/zeros.img"
  : >"$g/empty.img"
  head -c $(($(stat -c %s "$g/disk.qcow2") / 2)) "$g/disk.qcow2" >"$g/cut.qcow2"
}

# Keys as a terminal sends them: Esc, Enter, Down, Up, PgDn, PgUp, Home, End.
make_keys() {
  local k=$fx/keys
  folder "$k"
  : >"$k/none"
  printf '\033' >"$k/esc"
  printf '\r' >"$k/enter"
  printf ' \033' >"$k/space_esc"
  printf '  \033' >"$k/space2_esc"
  printf '\033[B\r' >"$k/down_enter"
  printf '\033[B\033[B\r\033' >"$k/down2_enter_esc"
  printf '\033[F\r\033' >"$k/end_enter_esc"
  printf '\033[6~\033[5~\033[6~\033' >"$k/pages_esc"
  printf '\033[B\033[B\033[6~\033[A\033[5~\033[F\033[H\033[4~\033[1~\033' >"$k/view_walk"
  printf '\033[B\033[B\033[B\033[A\033[6~\033[5~\033[H\033[F\033' >"$k/tree_walk"
  printf 'x\033[Bq\033' >"$k/other_keys"
}

# Folder dates last, since every entry made in a folder moves its date.
freeze_dates() {
  find "$fx" -path "$fx/src/iso" -prune -o -type d -exec touch -d '2012-01-01 00:00:00' {} +
  touch -d '2012-01-01 00:00:00' "$fx"/img/* "$fx"/keys/*
  touch -d '2019-09-19 19:19:19' "$fx/dos/host/deep" "$fx/dos/host/many"
  touch -d '2010-10-10 10:10:10' "$fx/dos/host/My Documents"
  touch -d '1970-01-02 00:00:00' "$fx/dos/host/EMPTY"
  chmod 000 "$fx/perm/locked"
  chmod 444 "$fx/perm/noexec"
}

build_fixtures() {
  local started=$SECONDS
  make_host_tree
  make_fat_source
  make_fat_images
  make_disks
  make_isos
  make_damaged
  make_keys
  freeze_dates
  note "fixtures made in $((SECONDS - started)) s"
}

# --- cases -------------------------------------------------------------------------------------
nobody_ok=0
if [ "$(id -u)" = 0 ]; then
  priv=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
else
  priv=()
fi
base_env=(PATH=/usr/bin:/bin HOME="$fx/dos" TERM=xterm LANG=C.UTF-8 TZ=UTC
  VUX_DRIVE_C="$fx/dos" VUX_DRIVE_D="$fx/dos/host")
names=()

# c NAME [SETTING ...] -- ARGUMENTS: one case. A setting is VAR=VALUE for the environment, -VAR to
# leave VAR out, keys=FILE for standard input, cwd=FOLDER below the fixtures, stdout=full for a
# standard output that cannot be written, as=nobody to run as nobody (as the caller when that is
# not root).
c() {
  local name=$1 keys=/dev/null dir=$fx/dos/host stdout=$out/$1.out user=0 envs=() drop=() e
  shift
  while [ "$1" != -- ]; do
    case $1 in
      keys=*) keys=$fx/keys/${1#keys=} ;;
      cwd=*) dir=$fx/${1#cwd=} ;;
      stdout=full) stdout=/dev/full ;;
      as=nobody) user=1 ;;
      -*) drop+=("${1#-}=") ;;
      *=*) envs+=("$1") ;;
      *) die "case $name: unknown setting $1" ;;
    esac
    shift
  done
  shift
  local run_env=()
  for e in "${base_env[@]}"; do
    case " ${drop[*]-} " in *" ${e%%=*}= "*) continue ;; esac
    run_env+=("$e")
  done
  if [ "$pass" = 1 ]; then
    case " ${names[*]-} " in *" $name "*) die "case $name is defined twice" ;; esac
    names+=("$name")
  fi
  if [ "$user" = 1 ] && [ "$nobody_ok" = 0 ]; then
    echo skipped >"$out/$name.status"
    : >"$out/$name.out"
    : >"$out/$name.err"
    return
  fi
  local status=0 as=()
  [ "$user" = 0 ] || as=("${priv[@]}")
  (cd "$dir" && exec timeout -k 5 30 env -i "${run_env[@]}" "${envs[@]}" setsid -w \
    "${as[@]}" "$vux" "$@" <"$keys" >"$stdout" 2>"$out/$name.err") || status=$?
  [ "$stdout" != /dev/full ] || : >"$out/$name.out"
  echo "$status" >"$out/$name.status"
  local stream
  for stream in out err; do
    FX=$fx MASK_FREE=$mask_free perl -pe '
      BEGIN { $fx = $ENV{FX}; $mask = $ENV{MASK_FREE} }
      s/\Q$fx\E/<FIXTURES>/g;
      if ($mask) { s/\d+( Bytes Free)/<FREE>$1/g; s/:\s*\d+[KMGT]?( Free)/:<FREE>$1/g }
    ' "$out/$name.$stream" >"$out/$name.$stream.n"
  done
}

# The image drives every image case may name.
img=../../img
drives=("VUX_DRIVE_A=$img/floppy.img" "VUX_DRIVE_E=$img/fat16.img" "VUX_DRIVE_F=$img/fat32.img")

all_cases() {
  local d
  # The host folder as the current directory, in every listing form and sort.
  c default --
  c empty_argument -- ''
  c sort_position -- -p
  c sort_size -- -s
  c sort_size_down -- -S
  c sort_date -- -d
  c sort_date_down -- -D
  c sort_extension -- -e
  c long_names -- -n
  c long_names_sorted -- -n -S
  c viewer -- -v
  c viewer_long_names -- -v -n
  c viewer_twice_off -- -v -v
  c vuxview keys=esc VUXVIEW=1 --
  c vuxview_v_off VUXVIEW=1 -- -v
  c vuxview_65536 VUXVIEW=65536 -- -l1000000
  c lines_10 -- -l10
  c lines_5 -- -l5
  c lines_huge -- -l1000000
  c lines_over_int -- -l99999999999
  c slash_options -- /s /l50
  c upper_options -- -E -P
  c attr_archive -- -aA
  c attr_readonly -- -aR
  c attr_hidden -- -aH
  c attr_system -- -aS
  c attr_volume -- -aV
  c attr_directory -- -aD
  c attr_all -- -aN
  c attr_lower_ard -- -aard
  c attr_hs -- -aHS
  c attr_empty -- -a
  c exclude_txt -- -x '*.txt'
  c exclude_two -- '*' -x '*.bin' '*.TXT'
  c exclude_long -- -x 'Long*' '*.Text'
  c exclude_short_alias -- -x 'CMAKEL~1.TXT' 'README~1.TXT'
  c exclude_all -- -x '*'
  c specs_two -- '*.txt' '*.bin'
  c specs_three_sorted -- 'README*' Notes.txt '*.c' -S
  c spec_long_ext -- '*.Text'
  c spec_host_name -- CMakeLists.txt
  c spec_space_name -- 'my file.txt'
  c spec_twins -- notes.txt
  c spec_utf8 -- 'caf*'
  c spec_question -- '?otes.txt'
  c spec_no_ext -- '*.'
  c spec_dots cwd=dos/host/deep -- . ..
  c spec_alias -- 'VERYLO~?.TXT'
  c spec_none -- '*.nothing'
  c long_names_pattern -- -n '*.txt'
  c dumb_terminal TERM=dumb -- -v
  c kolkata_sorted TZ=Asia/Kolkata -- -d -n

  # Paging on a folder of 60 entries, with keys.
  c page_enter_at_end -- many/
  c page_esc_first keys=esc -- many/
  c page_space_esc keys=space_esc -- many/ -l10
  c page_lines_10_esc keys=esc -- many/ -l10
  c page_long_names keys=space_esc -- many/ -n
  c page_sorted_down keys=space2_esc -- many/ -D -l12
  c page_other_keys keys=other_keys -- many/ -l10
  c page_viewer_walk keys=view_walk -- many/ -v
  c page_viewer_pages keys=pages_esc -- many/ -v -l10
  c page_viewer_names keys=view_walk -- many/ -v -n -l10

  # Host paths, relative and absolute, and DOS paths on the host drives.
  c host_folder -- deep/
  c host_folder_no_slash -- deep
  c host_deepest -- deep/l2/l3/l4/
  c host_dot -- ./
  c host_pattern -- 'many/*.txt' -s
  c host_spaces -- 'My Documents/'
  c host_link_dir -- link_dir/
  c host_up -- ../
  c host_absolute -- "$fx/dos/host/"
  c host_absolute_deep -- "$fx/dos/host/deep/l2"
  c host_absolute_pattern -- "$fx/dos/host/*.bin"
  c host_expanded_list -- "$fx"/dos/host/many/file0*.txt
  c host_expanded_names -- many/Long*
  c root_c_relative -VUX_DRIVE_C -VUX_DRIVE_D -- many/ -l1000000
  c root_c_absolute -VUX_DRIVE_C -VUX_DRIVE_D -- "$fx/dos/host/deep/"
  c root_c_cwd -VUX_DRIVE_C -VUX_DRIVE_D -- -l1000000 -p
  c dos_drive -- 'D:'
  c dos_drive_root -- 'D:\'
  c dos_folder -- 'D:\DEEP\'
  c dos_lower_case -- 'd:\deep\l2\'
  c dos_alias_folder -- 'D:\MYDOCU~1\'
  c dos_host_name_folder -- 'D:\My Documents\'
  c dos_file -- 'D:\CMAKEL~1.TXT'
  c dos_pattern_specs -- 'D:\MANY\*.TXT' '*.DAT' -e
  c dos_c_path -- 'C:\HOST\DEEP\'
  c dos_c_relative -- 'C:DEEP'
  c dos_parent -- '..\'
  c dos_root -- '\'
  c dos_above_root -- 'D:\..\..\'
  c wide_folder -- 'C:\WIDE\' -l1000000
  c wide_folder_names -- 'C:\WIDE\' -l1000000 -n -p
  c wide_folder_sorted keys=space_esc -- '../wide/' -S
  c other_cwd cwd=dos/host/deep/l2 --
  c other_cwd_parent cwd=dos/host/deep/l2 -- '..\'

  # Failures and their messages.
  c fail_missing -- 'D:\NOPE\'
  c fail_missing_host -- nope/
  c fail_missing_absolute -- "$fx/dos/host/nope/x"
  c fail_invalid_drive -- 'Q:'
  c fail_invalid_drive_tree -- -t 'Q:\'
  c fail_through_file -- 'D:\README.TXT\X'
  c fail_through_file_host -- README.TXT/x
  c fail_double_backslash -- 'D:\DEEP\\'
  c fail_span -- deep/one.txt many/file01.txt
  c fail_span_dos -- 'D:\DEEP\X' 'D:\MANY\Y'
  c fail_unwritable stdout=full -- -l1000000
  c fail_locked as=nobody -VUX_DRIVE_C -- ../../perm/locked/
  c fail_locked_drive as=nobody VUX_DRIVE_P="$fx/perm" -- 'P:\LOCKED\'
  c fail_locked_tree as=nobody VUX_DRIVE_P="$fx/perm" -- -t 'P:\LOCKED'
  c noexec_listed as=nobody VUX_DRIVE_P="$fx/perm" -- 'P:\NOEXEC\'
  c unknown_option -- -z
  c unknown_long_option -- --bogus

  # The tree, printed and browsed.
  c tree_cwd -- -t
  c tree_drive -- -t 'D:\'
  c tree_root -- -t '\'
  c tree_host_relative -- -t deep/
  c tree_host_absolute -- -t "$fx/dos/host/"
  c tree_dos_folder -- -t 'D:\DEEP\L2'
  c tree_missing -- -t 'D:\NOPE'
  c tree_paged keys=esc -- -t 'D:\' -l10
  c tree_browse_enter -- -t -v 'D:\'
  c tree_browse_esc keys=esc -- -t -v 'D:\'
  c tree_browse_down_enter keys=down_enter -- -t -v 'D:\'
  c tree_browse_pick keys=down2_enter_esc -- -t -v 'D:\' -S
  c tree_browse_end keys=end_enter_esc -- -t -v 'D:\DEEP'
  c tree_browse_walk keys=tree_walk -- -t -v 'D:\' -l10
  c tree_browse_root keys=enter -- -t -v '\'
  c tree_vuxview keys=down_enter VUXVIEW=1 -- -t 'D:\'

  # The help and the version.
  c help -- -h
  c help_long_page -- -h -l100
  c help_esc keys=esc -- -h
  c help_slash -- '/?'
  c help_gnu -- --help
  c version -- --version

  # FAT images: a floppy (A:), FAT16 (E:) and FAT32 (F:).
  for d in A E F; do
    c "fat_${d}_root" "${drives[@]}" -- "$d:"
    c "fat_${d}_all" "${drives[@]}" -- "$d:\\" -aN
    c "fat_${d}_names" "${drives[@]}" -- "$d:\\" -n -aN
    c "fat_${d}_tree" "${drives[@]}" -- -t "$d:\\"
  done
  c fat_label "${drives[@]}" -- 'F:' -aV
  c fat_folder "${drives[@]}" -- 'A:\LONGFO~1\'
  c fat_hidden "${drives[@]}" -- 'E:' -aH
  c fat_system "${drives[@]}" -- 'E:' -aS
  c fat_readonly "${drives[@]}" -- 'E:' -aR
  c fat_archive "${drives[@]}" -- 'E:' -aA
  c fat_dirs "${drives[@]}" -- 'E:' -aD
  c fat_position "${drives[@]}" -- 'e:\' -p -aN
  c fat_size_down "${drives[@]}" -- 'F:\' -S
  c fat_date "${drives[@]}" -- 'F:\' -d
  c fat_extension "${drives[@]}" -- 'F:\DIR1\' -e
  c fat_deep "${drives[@]}" -- 'E:\DIR1\SUB2\SUB3\'
  c fat_lower_path "${drives[@]}" -- 'e:\dir1\sub2\'
  c fat_long_name_path "${drives[@]}" -- 'E:\Long folder name\'
  c fat_long_pattern "${drives[@]}" -- 'E:\Long*'
  c fat_long_pattern_ext "${drives[@]}" -- 'E:\*.txt' -n
  c fat_exclude_long "${drives[@]}" -- 'E:\' -x 'Long*' -aN
  c fat_many_paged keys=space_esc "${drives[@]}" -- 'E:\MANY\'
  c fat_many_viewer keys=view_walk "${drives[@]}" -- 'F:\MANY\' -v
  c fat_through_file "${drives[@]}" -- 'E:\README.TXT\'
  c fat_missing "${drives[@]}" -- 'E:\NOPE\'
  c fat_tree_browse keys=down2_enter_esc "${drives[@]}" -- -t -v 'E:\'
  c fat_absolute_map VUX_DRIVE_A="$fx/img/floppy.img" -- 'A:' -n
  c fat_unused_drive "${drives[@]}" VUX_DRIVE_X=$img/zeros.img -- 'D:\DEEP\'

  # Partitions of the raw disk, the GPT disk, and the containers of the raw disk.
  c disk_default VUX_DRIVE_G=$img/disk.img -- 'G:' -aN
  for d in 1 2 3 4 5 6 9; do
    c "disk_part_$d" VUX_DRIVE_G=$img/disk.img@$d -- 'G:' -aN
  done
  c disk_part_tree VUX_DRIVE_G=$img/disk.img@6 -- -t 'G:\'
  c disk_part_names VUX_DRIVE_G=$img/disk.img@5 -- 'G:\LONGFO~1\' -n
  c disk_two_parts VUX_DRIVE_G=$img/disk.img@1 VUX_DRIVE_H=$img/disk.img@2 -- 'H:' -aV
  c gpt_default VUX_DRIVE_G=$img/gpt.img -- 'G:' -aN
  for d in 1 2 3 4; do
    c "gpt_part_$d" VUX_DRIVE_G=$img/gpt.img@$d -- 'G:' -aN
  done
  local kind
  for kind in disk.vhd fixed.vhd disk.vhdx disk.qcow2 packed.qcow2 disk.vmdk split.vmdk disk.vdi \
    fixed.vdi; do
    c "container_${kind/./_}" VUX_DRIVE_G=$img/$kind -- 'G:' -aN
  done
  for kind in disk.vhd disk.vhdx disk.qcow2 disk.vmdk disk.vdi; do
    c "container_${kind/./_}_part5" VUX_DRIVE_G=$img/$kind@5 -- 'G:\' -n -aN
  done
  c container_vhdx_tree6 VUX_DRIVE_G=$img/disk.vhdx@6 -- -t 'G:\'
  c container_vmdk_tree6 VUX_DRIVE_G=$img/disk.vmdk@6 -- -t 'G:\'
  c container_missing_part VUX_DRIVE_G=$img/disk.qcow2@9 -- 'G:'

  # CD-ROM images.
  for kind in plain joliet rock level2; do
    c "iso_${kind}_root" VUX_DRIVE_R=$img/$kind.iso -- 'R:' -aN
    c "iso_${kind}_names" VUX_DRIVE_R=$img/$kind.iso -- 'R:\' -n -aN
    c "iso_${kind}_tree" VUX_DRIVE_R=$img/$kind.iso -- -t 'R:\'
    c "iso_${kind}_pattern" VUX_DRIVE_R=$img/$kind.iso -- 'R:\*.text' '*.doc'
  done
  c iso_label VUX_DRIVE_R=$img/rock.iso -- 'R:' -aV
  c iso_hidden VUX_DRIVE_R=$img/hidden.iso -- 'R:' -aH
  c iso_hidden_all VUX_DRIVE_R=$img/hidden.iso -- 'R:' -aN
  c iso_folder VUX_DRIVE_R=$img/joliet.iso -- 'R:\DIR1\SUB2\SUB3\'
  c iso_long_folder VUX_DRIVE_R=$img/rock.iso -- 'r:\long folder name\' -n
  c iso_many VUX_DRIVE_R=$img/level2.iso -- 'R:\MANY\' -S -l10
  c iso_kolkata TZ=Asia/Kolkata VUX_DRIVE_R=$img/rock.iso -- 'R:' -d
  c iso_viewer VUX_DRIVE_R=$img/joliet.iso -- 'R:\MANY\' -v
  c iso_tree_browse keys=down_enter VUX_DRIVE_R=$img/rock.iso -- -t -v 'R:\'

  # Damaged and missing images.
  for kind in cut_head.img cut_data.img zeros.img empty.img cut.qcow2 missing.img; do
    c "damaged_${kind/./_}" VUX_DRIVE_X=$img/$kind -- 'X:'
  done
  for kind in cut_head.img cut_data.img cut.qcow2; do
    c "damaged_${kind/./_}_tree" VUX_DRIVE_X=$img/$kind -- -t 'X:\'
  done
  c damaged_cut_data_late VUX_DRIVE_X=$img/cut_data.img -- 'X:\LATE\'
  c damaged_cut_data_many VUX_DRIVE_X=$img/cut_data.img -- 'X:\MANY\' -l1000000
  c damaged_absolute VUX_DRIVE_X="$fx/img/zeros.img" -- 'X:'
}

# run_all VUX OUT: every case of VUX, its outputs in OUT.
run_all() {
  vux=$1 out=$2
  mkdir -p "$out"
  cd "$fx/dos/host"
  all_cases
  pass=2
}

table() {
  local name
  for name in "${names[@]}"; do
    printf '%s %s %s %s\n' "$name" "$(md5sum <"$1/$name.out.n" | cut -d' ' -f1)" \
      "$(md5sum <"$1/$name.err.n" | cut -d' ' -f1)" "$(cat "$1/$name.status")"
  done
}

build_fixtures
if [ "$(id -u)" = 0 ]; then
  if "${priv[@]}" test -r "$fx/perm/noexec" && "${priv[@]}" test -x "$fx/dos/host" &&
    "${priv[@]}" test -x "$old_vux" && "${priv[@]}" test -x "${new_vux:-$old_vux}"; then
    nobody_ok=1
  else
    note "nobody cannot reach $fx: the cases run as nobody are skipped"
  fi
else
  nobody_ok=1
fi

pass=1
started=$SECONDS
run_all "$old_vux" "$work/out/old"
if [ "$compare" = 0 ]; then
  table "$work/out/old"
  note "${#names[@]} cases in $((SECONDS - started)) s"
  [ "$made_work" = 1 ] || note "outputs kept in $work/out/old"
  exit 0
fi

run_all "$new_vux" "$work/out/new"
differing=0
for name in "${names[@]}"; do
  old=$work/out/old/$name new=$work/out/new/$name
  if cmp -s "$old.out.n" "$new.out.n" && cmp -s "$old.err.n" "$new.err.n" &&
    cmp -s "$old.status" "$new.status"; then
    continue
  fi
  differing=$((differing + 1))
  echo "== $name: status $(cat "$old.status") -> $(cat "$new.status")"
  for stream in out err; do
    diff -u --text --label "old $name.$stream" --label "new $name.$stream" \
      "$old.$stream.n" "$new.$stream.n" | cat -v | head -n 80 || true
  done
done
if [ "$differing" -gt 0 ]; then
  echo "$differing of ${#names[@]} cases differ"
  exit 1
fi
echo "all ${#names[@]} cases give the same outputs"
