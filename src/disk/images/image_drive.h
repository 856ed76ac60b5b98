#pragma once

#include <optional>
#include <string>

#include "platform/dos_drive.h"
#include "platform/opened.h"

namespace vux {

/// The drive of the image file (or block device) at `path`, opened once, read-only: the
/// volume found on the disk the file holds (raw, or in a VHD, VHDX, QCOW, VMDK or VDI
/// container), as a FAT drive or a CD-ROM (ISO 9660); see volume_of for which volume and
/// `partition`. Or why there is none.
opened<dos_drive> open_image_drive(const std::string& path, std::optional<int> partition);

}  // namespace vux
