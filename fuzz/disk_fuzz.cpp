// libFuzzer entry over the partition walker and the VDI reader: any bytes as a disk, every
// partition it names tried as a FAT volume, and the disk a VDI holds walked the same way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "disk/containers/vdi_disk.h"
#include "disk/fat/fat_volume.h"
#include "disk/images/fat_partition.h"
#include "disk/partitions/partition_table.h"

namespace {

void list_root(vux::volume_bytes found) {
  if (!found.volume) return;
  auto volume = vux::fat_volume::open(std::move(found.volume));
  if (!volume) return;
  auto cursor = volume->list(volume->root());
  for (int i = 0; i < 64 && cursor.next(); ++i) {
  }
}

void walk_disk(std::span<const std::uint8_t> bytes) {
  const auto disk = vux::memory_source(bytes);
  for (const vux::disk_partition& p : vux::read_partitions(*disk)) {
    list_root(vux::fat_volume_of(vux::memory_source(bytes), p.number));
  }
  list_root(vux::fat_volume_of(vux::memory_source(bytes), std::nullopt));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  walk_disk(bytes);
  vux::disk_bytes vdi = vux::open_vdi_disk(vux::memory_source(bytes));
  if (vdi.disk) {
    list_root(vux::fat_volume_of(std::move(vdi.disk), std::nullopt));
    vux::disk_bytes again = vux::open_vdi_disk(vux::memory_source(bytes));
    for (const vux::disk_partition& p : vux::read_partitions(*again.disk)) {
      list_root(vux::fat_volume_of(vux::open_vdi_disk(vux::memory_source(bytes)).disk, p.number));
    }
  }
  return 0;
}
