// libFuzzer entry over the partition walker and the VDI reader: any bytes as a disk, every
// partition it names and the disk itself tried as a drive (a FAT volume or a CD-ROM's), and
// the disk a VDI holds walked the same way.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "disk/containers/vdi_disk.h"
#include "disk/images/disk_drive.h"
#include "disk/partitions/partition_table.h"
#include "walk_drive.h"

namespace {

void walk(vux::opened<vux::dos_drive> drive) {
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
}

// Each partition of the disk that `disk` makes afresh, then the disk as a whole.
void walk_disk(const std::function<std::unique_ptr<vux::byte_source>()>& disk) {
  const std::unique_ptr<vux::byte_source> first = disk();
  if (!first) return;
  for (const vux::disk_partition& p : vux::read_partitions(*first)) {
    walk(vux::open_disk_drive(disk(), p.number));
  }
  walk(vux::open_disk_drive(disk(), std::nullopt));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  walk_disk([bytes] { return vux::memory_source(bytes); });
  walk_disk([bytes] { return vux::open_vdi_disk(vux::memory_source(bytes)).value; });
  return 0;
}
