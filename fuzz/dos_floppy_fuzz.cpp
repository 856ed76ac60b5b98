// libFuzzer entry over the floppies of DOS 1.x, which have no parameter block: the first byte
// picks one of the standard sizes, the rest is the image's start, padded with zeros to that
// size; its geometry is found from the size and the FAT's media byte, and the volume walked.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "disk/fat/fat_drive.h"
#include "disk/fat/fat_volume.h"
#include "walk_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static constexpr std::array<std::size_t, 7> sizes{163840, 184320,  327680, 368640,
                                                    737280, 1228800, 1474560};
  std::vector<std::uint8_t> image(sizes[data[0] % sizes.size()], 0);
  std::copy_n(data + 1, std::min(size - 1, image.size()), image.begin());
  std::unique_ptr<vux::fat_volume> volume = vux::fat_volume::open(vux::memory_source(image));
  if (!volume) return 0;
  vux::fat_drive drive(std::move(volume));
  vux::fuzzing::walk_drive(drive);
  return 0;
}
