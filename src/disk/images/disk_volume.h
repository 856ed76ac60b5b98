#pragma once

#include <memory>
#include <optional>

#include "disk/source/byte_source.h"
#include "platform/opened.h"

namespace vux {

/// The bytes of the volume of `disk` that a drive shows, a FAT volume or a CD-ROM's. With no
/// `partition`: the disk itself when it is a bare FAT volume or holds CD-ROM descriptors (a
/// FAT volume at its very start wins over descriptors further on), otherwise its first
/// partition of a FAT type that holds a FAT volume. With `partition`: the partition of that
/// number (see read_partitions), which must hold either.
opened<byte_source> volume_of(std::unique_ptr<byte_source> disk, std::optional<int> partition);

/// True when `image` starts with the boot sector of a FAT volume that fits it.
bool holds_fat_volume(const byte_source& image);

}  // namespace vux
