#!/usr/bin/env bash
# Makes the seeds of the readers of media as they are downloaded: CD sheets (cue, cdrdao TOC,
# CloneCD), a Nero image, a bootable CD, DOS 1.x floppies and packed files (gzip, xz, bzip2,
# zstd, ZIP, 7z), and a Rock Ridge CD with relocated folders for the ISO reader; each small:
# the CD images hold a tree of a few files, the floppies are cut after their root folder (the
# fuzz target pads them back to their size).
set -euo pipefail
fuzz=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=1600000000 MTOOLSRC=/dev/null MTOOLS_SKIP_CHECK=1
for name in cd_sheet nrg el_torito dos_floppy archive; do mkdir -p "$fuzz/${name}_corpus"; done

tree=$work/tree
mkdir -p "$tree/sub/deeper"
printf 'hello\n' > "$tree/readme.txt"
printf 'x\n' > "$tree/A long file name.text"
printf 'y\n' > "$tree/sub/deeper/inner.c"
find "$tree" -exec touch -d '2021-03-04 05:06:07' {} +

# Sheets.
sheets=$fuzz/cd_sheet_corpus
printf 'REM seed\r\nFILE "cd.bin" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n    INDEX 01 00:00:30\r\n' >"$sheets/one.cue"
printf 'FILE "data.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 00 00:00:00\n    INDEX 01 00:00:02\nFILE "audio.wav" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n' >"$sheets/tracks.cue"
printf '// seed\nCD_ROM\nCD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n}\nTRACK MODE1_RAW\nZERO MODE1_RAW 00:00:02\nDATAFILE "cd.bin" #0 00:00:30\nSTART 00:00:02\nTRACK AUDIO\nFILE "cd.bin" #70560 0\n' >"$sheets/cd.toc"
printf '[CloneCD]\r\nVersion=3\r\n[Disc]\r\nTocEntries=4\r\nSessions=1\r\nDataTracksScrambled=0\r\n[Entry 0]\r\nSession=1\r\nPoint=0xa2\r\nADR=0x01\r\nControl=0x04\r\nPLBA=40\r\n[Entry 1]\r\nSession=1\r\nPoint=0x01\r\nADR=0x01\r\nControl=0x04\r\nPLBA=0\r\n[TRACK 1]\r\nMODE=1\r\nINDEX 1=0\r\n' >"$sheets/clone.ccd"

# A Nero image of a small ISO, its data track at the file's start.
genisoimage -quiet -no-pad -R -o "$work/small.iso" "$tree"
python3 - "$work/small.iso" "$fuzz/nrg_corpus/small.nrg" <<'PY'
import struct, sys
iso = open(sys.argv[1], 'rb').read()
dao = struct.pack('<I', 0) + bytes(13 + 1 + 2) + bytes([1, 1])
dao += bytes(12) + struct.pack('>H', 2048) + bytes([0, 0, 0, 1]) + struct.pack('>QQQ', 0, 0, len(iso))
chunks = b'DAOX' + struct.pack('>I', len(dao)) + dao + b'END!' + struct.pack('>I', 0)
open(sys.argv[2], 'wb').write(iso + chunks + b'NER5' + struct.pack('>Q', len(iso)))
PY

# A bootable CD whose boot image, loaded without emulation, is a small FAT volume.
mkdir -p "$work/boot"
mkfs.fat -C -s 1 -r 16 -i 1234ABCD "$work/boot/boot.img" 48 >/dev/null
mcopy -i "$work/boot/boot.img" "$tree/readme.txt" ::README.TXT
genisoimage -quiet -no-pad -o "$fuzz/el_torito_corpus/no_emulation.iso" -b boot.img -no-emul-boot \
  -boot-load-size 96 "$work/boot"

# DOS 1.x floppies: a byte that picks the size, then the image up to the end of its root.
floppy() { # SELECTOR KILOBYTES NAME MKFS-OPTIONS...
  local selector=$1 kilobytes=$2 name=$3
  shift 3
  mkfs.fat -C -i 1234ABCD "$@" "$work/$name.img" "$kilobytes" >/dev/null
  mcopy -i "$work/$name.img" "$tree/readme.txt" ::README.TXT
  mmd -i "$work/$name.img" ::SUB
  python3 - "$work/$name.img" "$fuzz/dos_floppy_corpus/$name" "$selector" <<'PY'
import sys
image = bytearray(open(sys.argv[1], 'rb').read())
image[3:62] = bytes(59)       # the parameter block
image[510:512] = b'\0\0'      # and the boot sector's signature
open(sys.argv[2], 'wb').write(bytes([int(sys.argv[3])]) + bytes(image[:16384]))
PY
}
floppy 0 160 dos160 -g 1/8 -M 0xFE -s 1 -r 64 -f 2 -R 1
floppy 3 360 dos360

# Packed files: a small FAT image compressed each way, and the tree in a ZIP and a 7z.
mkfs.fat -C -s 1 -r 16 -i 1234ABCD "$work/disk.img" 48 >/dev/null
mcopy -i "$work/disk.img" "$tree/readme.txt" ::README.TXT
packed=$fuzz/archive_corpus
gzip -9 -n -c "$work/disk.img" >"$packed/disk.img.gz"
xz -c "$work/disk.img" >"$packed/disk.img.xz"
bzip2 -c "$work/disk.img" >"$packed/disk.img.bz2"
zstd -q -c "$work/disk.img" >"$packed/disk.img.zst"
cp "$work/disk.img" "$tree/DISK.IMG"
rm -f "$packed/tree.zip" "$packed/tree.7z"
(cd "$tree" && zip -q -X -r "$packed/tree.zip" . && 7zz a -bd -bso0 "$packed/tree.7z" .)
# A Rock Ridge tree deeper than eight levels, for the ISO reader: its relocated folders.
deep=$work/deep/L1/L2/L3/L4/L5/L6/L7/L8/L9/L10
mkdir -p "$deep"
printf 'z\n' >"$deep/leaf.txt"
find "$work/deep" -exec touch -d '2021-03-04 05:06:07' {} +
genisoimage -quiet -no-pad -R -o "$fuzz/iso_corpus/relocated.iso" "$work/deep"
for name in cd_sheet nrg el_torito dos_floppy archive iso; do ls -l "$fuzz/${name}_corpus"; done
