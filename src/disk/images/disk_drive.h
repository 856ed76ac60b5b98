#pragma once

#include <memory>
#include <optional>

#include "disk/source/byte_source.h"
#include "platform/dos_drive.h"
#include "platform/opened.h"

namespace vux {

/// The drive over the volume that volume_of finds on `disk`: a FAT drive, or a CD-ROM
/// (ISO 9660) one; or why there is none.
opened<dos_drive> open_disk_drive(std::unique_ptr<byte_source> disk, std::optional<int> partition);

}  // namespace vux
