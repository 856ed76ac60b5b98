#!/usr/bin/env bash
# Makes the ISO 9660 reader's seed images in fuzz/iso_corpus/ with xorriso and genisoimage:
# Rock Ridge with Joliet, Joliet alone and level 2 names, over a tree three deep. Each image is
# cut after its last directory sector, since the reader never needs the files' data, so that
# the seeds stay small.
set -euo pipefail
corpus=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/iso_corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1600000000
mkdir -p "$corpus"

tree=$work/tree
mkdir -p "$tree/sub/deeper/deepest" "$tree/Long folder name" "$tree/.hidden dir"
printf 'hello\n' > "$tree/readme.txt"
printf 'x\n' > "$tree/A very long file name.text"
printf 'y\n' > "$tree/sub/deeper/deepest/inner.c"
printf 'z\n' > "$tree/Long folder name/file.txt"
: > "$tree/empty"
find "$tree" -exec touch -d '2021-03-04 05:06:07' {} +

# cut ISO: the image up to the end of its last directory extent.
cut_after_directories() {
  local last
  last=$(isoinfo -l -i "$1" | awk '/^d/ { sub(/.*\[ */, ""); print $1 }' | sort -n | tail -1)
  truncate -s $(( (last + 1) * 2048 )) "$1"
}

xorriso -as mkisofs -quiet -R -J -V SEED_RR_JOLIET -o "$work/rr_joliet.iso" "$tree" 2>/dev/null
genisoimage -quiet -J -V SEED_JOLIET -o "$work/joliet.iso" "$tree"
genisoimage -quiet -iso-level 2 -V SEED_LEVEL2 -o "$work/level2.iso" "$tree"
for iso in rr_joliet joliet level2; do
  cut_after_directories "$work/$iso.iso"
  cp "$work/$iso.iso" "$corpus/$iso.iso"
done
ls -l "$corpus"
