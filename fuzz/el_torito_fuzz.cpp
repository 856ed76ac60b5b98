// libFuzzer entry over the El Torito reader: any bytes as a CD, its boot record and catalog
// read, and its boot image opened as a drive is (the volume, then each partition) and walked.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "disk/images/disk_drive.h"
#include "disk/iso/el_torito.h"
#include "disk/partitions/partition_table.h"
#include "walk_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  vux::read_boot_catalog(bytes.first(std::min<std::size_t>(size, 2048)), size);
  vux::opened<vux::byte_source> boot = vux::open_boot_image(vux::memory_source(bytes));
  if (!boot.value) return 0;
  const std::vector<vux::disk_partition> partitions = vux::read_partitions(*boot.value);
  vux::opened<vux::dos_drive> drive = vux::open_disk_drive(std::move(boot.value), std::nullopt);
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
  for (const vux::disk_partition& p : partitions) {
    vux::opened<vux::byte_source> again = vux::open_boot_image(vux::memory_source(bytes));
    if (!again.value) break;
    vux::opened<vux::dos_drive> part = vux::open_disk_drive(std::move(again.value), p.number);
    if (part.value) vux::fuzzing::walk_drive(*part.value);
  }
  return 0;
}
