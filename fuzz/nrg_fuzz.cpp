// libFuzzer entry over the Nero reader: any bytes as a Nero image, its chunks read from the
// footer at its end, its data track's sectors opened and walked as a CD-ROM.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "disk/cd/cd_sectors.h"
#include "disk/cd/nrg_image.h"
#include "disk/images/disk_drive.h"
#include "walk_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::unique_ptr<vux::byte_source> file = vux::memory_source(bytes);
  if (!vux::is_nrg_image(*file)) return 0;
  const vux::cd_sheet_result read = vux::read_nrg_image(*file);
  if (!read.track) return 0;
  vux::opened<vux::byte_source> track =
      vux::cd_track_source(vux::memory_source(bytes), *read.track);
  if (!track.value) return 0;
  vux::opened<vux::dos_drive> drive = vux::open_disk_drive(std::move(track.value), std::nullopt);
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
  return 0;
}
