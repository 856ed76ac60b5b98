#!/usr/bin/env bash
# Makes the fuzzer's seed images in fuzz/fat_corpus/ with mkfs.fat and mtools. The images are
# cut short after their last used cluster, so that even FAT16 and FAT32 seeds stay small:
# the reader needs the boot sector, the FATs and the root inside the image, not the data.
set -euo pipefail
corpus=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fat_corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1 LC_ALL=C TZ=UTC
mkdir -p "$corpus"

printf 'hello\n' > "$work/hello.txt"
printf 'a long name\n' > "$work/Long file name.txt"
head -c 1500 /dev/zero | tr '\0' 'x' > "$work/big.bin"
for f in "$work"/*; do touch -d '2021-03-04 05:06:07' "$f"; done

# fill IMAGE: files with every attribute, a long name, nested and deleted entries.
fill() {
  local i=(-i "$1")
  mcopy -m "${i[@]}" "$work/hello.txt" "$work/Long file name.txt" "$work/big.bin" ::
  mcopy -m "${i[@]}" "$work/hello.txt" ::HIDDEN.DAT
  mcopy -m "${i[@]}" "$work/hello.txt" ::GONE.TXT
  mattrib "${i[@]}" +h +s ::HIDDEN.DAT
  mattrib "${i[@]}" +r -a ::HELLO.TXT
  mmd "${i[@]}" ::SUB ::SUB/DEEP ::EMPTY
  mcopy -m "${i[@]}" "$work/hello.txt" ::SUB/DEEP/INNER.C
  mdel "${i[@]}" ::GONE.TXT
}

# cut IMAGE BYTES
cut_to() { truncate -s "$2" "$1"; }

mkfs.fat --invariant -n SEEDDISK -i 5EED0001 -r 32 -C "$work/fat12.img" 48 >/dev/null
fill "$work/fat12.img"
cp "$work/fat12.img" "$corpus/fat12.img"

mkfs.fat --invariant -n SEEDDISK -i 5EED0002 -S 2048 -s 1 -r 64 -C "$work/fat12_2k.img" 64 >/dev/null
fill "$work/fat12_2k.img"
cp "$work/fat12_2k.img" "$corpus/fat12_2k.img"

# mkfs.fat writes the label: mlabel breaks a FAT32 volume that has a single FAT.
# FAT16 and FAT32 at their smallest cluster counts, one FAT, a small root.
mkfs.fat --invariant -n SEEDDISK -i 5EED0003 -F 16 -s 1 -f 1 -r 16 -C "$work/fat16.img" 2100 >/dev/null
fill "$work/fat16.img"
cut_to "$work/fat16.img" $(( (1 + 16 + 1) * 512 + 16 * 512 ))
cp "$work/fat16.img" "$corpus/fat16.img"

mkfs.fat --invariant -n SEEDDISK -i 5EED0004 -F 32 -s 1 -f 1 -R 8 -C "$work/fat32.img" 33300 >/dev/null
fill "$work/fat32.img"
fat32_data=$(( (8 + $(od -An -tu4 -j36 -N4 "$work/fat32.img")) * 512 ))
cut_to "$work/fat32.img" $(( fat32_data + 16 * 512 ))
cp "$work/fat32.img" "$corpus/fat32.img"

# A disk with an MBR whose second entry is a FAT12 partition at sector 1.
{
  head -c 446 /dev/zero
  printf '\0\0\0\0\x83\0\0\0\0\0\0\0\0\0\0\0'
  printf '\0\0\0\0\x01\0\0\0\x01\0\0\0\x60\0\0\0'
  head -c 32 /dev/zero
  printf '\x55\xaa'
  cat "$corpus/fat12.img"
} > "$corpus/mbr_fat12.img"

ls -l "$corpus"
