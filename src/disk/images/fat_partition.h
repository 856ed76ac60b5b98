#pragma once

#include <memory>
#include <optional>
#include <string>

#include "disk/source/byte_source.h"

namespace vux {

/// The bytes of one FAT volume of a disk, or why there is none.
struct volume_bytes {
  std::unique_ptr<byte_source> volume;
  std::string problem;  // empty when `volume` is there
};

/// The FAT volume of `disk`: with no `partition`, the disk itself when it is a bare volume,
/// otherwise its first partition of a FAT type that holds one; with `partition`, the
/// partition of that number (see read_partitions), which must hold a FAT volume.
volume_bytes fat_volume_of(std::unique_ptr<byte_source> disk, std::optional<int> partition);

/// True when `image` starts with the boot sector of a FAT volume that fits it.
bool holds_fat_volume(const byte_source& image);

}  // namespace vux
