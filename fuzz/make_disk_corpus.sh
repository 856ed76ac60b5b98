#!/usr/bin/env bash
# Makes the partition walker's seed disks in fuzz/disk_corpus/ with sfdisk, mkfs.fat and
# mtools: an MBR disk with a primary FAT partition and two logical drives, a GPT disk with
# an EFI system and a basic data partition, and a VDI of a small volume; and, for the
# container target, the MBR disk as QCOW2, VHD and VMDK made by qemu-img. The volumes are
# small floppies, so that the seeds stay small.
set -euo pipefail
corpus=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/disk_corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1 LC_ALL=C TZ=UTC
mkdir -p "$corpus"
printf 'hello\n' > "$work/hello.txt"
touch -d '2021-03-04 05:06:07' "$work/hello.txt"

# volume DISK SECTOR: a 48 KB FAT12 volume at SECTOR, with a file and a folder.
volume() {
  mkfs.fat --invariant -i 5EED0010 -r 16 --offset "$2" "$1" 48 >/dev/null 2>&1
  mcopy -m -i "$1@@$(($2 * 512))" "$work/hello.txt" ::
  mmd -i "$1@@$(($2 * 512))" ::SUB
}

truncate -s 256K "$work/mbr.img"
sfdisk -q --no-reread "$work/mbr.img" >/dev/null 2>&1 <<'TABLE'
label: dos
label-id: 0x5eed0001
start=8, size=96, type=1
start=120, size=384, type=5
start=128, size=96, type=1
start=240, size=96, type=6
TABLE
for sector in 8 128 240; do volume "$work/mbr.img" "$sector"; done
# Nothing lies after the last volume.
truncate -s $((336 * 512)) "$work/mbr.img"
cp "$work/mbr.img" "$corpus/mbr_logical.img"

truncate -s 160K "$work/gpt.img"
sfdisk -q --no-reread "$work/gpt.img" >/dev/null 2>&1 <<'TABLE'
label: gpt
label-id: 5EED0000-0000-4000-8000-000000000001
first-lba: 34
start=40, size=96, type=C12A7328-F81F-11D2-BA4B-00A0C93EC93B, uuid=5EED0000-0000-4000-8000-000000000002
start=136, size=96, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7, uuid=5EED0000-0000-4000-8000-000000000003
TABLE
for sector in 40 136; do volume "$work/gpt.img" "$sector"; done
cp "$work/gpt.img" "$corpus/gpt.img"

# A dynamic VDI of blocks of 4 KB (qemu-img makes 1 MB ones), written here: its header, the
# block map, and the blocks of a bare volume in reverse order, so that the map matters.
truncate -s 48K "$work/bare.img"
volume "$work/bare.img" 0
python3 - "$work/bare.img" "$corpus/dynamic.vdi" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
block = 4096
blocks = len(data) // block
header = bytearray(512)
header[0:40] = b'<<< Oracle VM VirtualBox Disk Image >>>\n'
struct.pack_into('<IIII', header, 0x40, 0xBEDA107F, 0x00010001, 0x190, 1)
struct.pack_into('<II', header, 0x154, 512, 1024)
struct.pack_into('<QIIII', header, 0x170, len(data), block, 0, blocks, blocks)
order = list(reversed(range(blocks)))
table = bytearray(512)
for stored, index in enumerate(order):
    struct.pack_into('<I', table, index * 4, stored)
with open(sys.argv[2], 'wb') as out:
    out.write(header + table)
    for index in order:
        out.write(data[index * block:(index + 1) * block])
PY
ls -l "$corpus"

# The container target's seeds: the MBR disk in the containers qemu-img writes small.
containers=$(dirname "$corpus")/container_corpus
mkdir -p "$containers"
qemu-img convert -f raw -O qcow2 -o cluster_size=512 "$work/mbr.img" "$containers/disk.qcow2"
qemu-img convert -f raw -O vpc -o subformat=fixed "$work/mbr.img" "$containers/fixed.vhd"
qemu-img convert -f raw -O vmdk "$work/mbr.img" "$containers/disk.vmdk"
qemu-img convert -f raw -O vmdk -o subformat=streamOptimized "$work/mbr.img" "$containers/stream.vmdk"
ls -l "$containers"
