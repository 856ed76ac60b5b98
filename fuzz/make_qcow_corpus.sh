#!/usr/bin/env bash
# Makes the QCOW2 chain target's seeds in fuzz/qcow_corpus/ with mkfs.fat, mtools, qemu-img
# and qemu-io: a small FAT12 volume as base.qcow2 (or raw), and overlays of it with zero
# clusters, data written, smaller clusters and a larger disk. Each seed is the overlay's
# length (4 bytes, big-endian), the overlay, then the backing file.
set -euo pipefail
corpus=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/qcow_corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1 LC_ALL=C TZ=UTC
mkdir -p "$corpus"
cd "$work"
printf 'hello\n' > hello.txt
touch -d '2021-03-04 05:06:07' hello.txt
mkfs.fat --invariant -i 5EED0020 -C base.img 64 >/dev/null
mcopy -m -i base.img hello.txt ::
mmd -i base.img ::SUB
qemu-img convert -O qcow2 -o cluster_size=4096 base.img base.qcow2

# seed NAME BACKING: the overlay overlay.qcow2 and the backing file BACKING as one input.
seed() {
  python3 - "$corpus/$1" overlay.qcow2 "$2" <<'PY'
import sys
overlay = open(sys.argv[2], 'rb').read()
backing = open(sys.argv[3], 'rb').read()
open(sys.argv[1], 'wb').write(len(overlay).to_bytes(4, 'big') + overlay + backing)
PY
}
# overlay OPTIONS [SIZE]: a fresh overlay.qcow2.
overlay() { rm -f overlay.qcow2 && qemu-img create -q -f qcow2 $1 overlay.qcow2 ${2:-}; }

overlay '-o cluster_size=512 -F qcow2 -b base.qcow2'
qemu-io -c 'write -z 512 512' overlay.qcow2 >/dev/null
seed zero_clusters base.qcow2
overlay '-o compat=0.10,cluster_size=1024 -F qcow2 -b base.qcow2'
qemu-io -c 'write -P 0x41 1024 1024' overlay.qcow2 >/dev/null
seed version_2_with_data base.qcow2
overlay '-o cluster_size=4096 -F qcow2 -b base.qcow2' 128K
qemu-io -c 'write -z 64K 32K' overlay.qcow2 >/dev/null
seed larger_than_its_backing base.qcow2
# A raw backing file, under the name the target gives every backing file.
mkdir raw && cp base.img raw/base.qcow2 && cd raw
overlay '-o cluster_size=512 -F raw -b base.qcow2'
qemu-io -c 'write -z 512 512' overlay.qcow2 >/dev/null
seed raw_backing base.qcow2
