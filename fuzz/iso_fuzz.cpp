// libFuzzer entry over the CD-ROM reader: any bytes as a CD-ROM image, every directory
// walked by the paths a tree walk names, with the long names asked for; then the same bytes
// as a drive's image is read, its descriptors checked first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "disk/images/disk_drive.h"
#include "disk/iso/iso_drive.h"
#include "disk/iso/iso_volume.h"
#include "walk_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (auto volume = vux::iso_volume::open(vux::memory_source(bytes))) {
    vux::iso_drive drive(std::move(volume));
    vux::fuzzing::walk_drive(drive);
  }
  vux::opened<vux::dos_drive> drive = vux::open_disk_drive(vux::memory_source(bytes), std::nullopt);
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
  return 0;
}
