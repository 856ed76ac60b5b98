#pragma once

#include <string>

#include "disk/containers/library_image.h"

namespace vux {

/// The raw disk that the image file (or block device) at `path` holds, opened read-only:
/// the file itself, or what its container holds, the format known from the file's own
/// signature (VHD and VHDX, QCOW, VMDK, VDI), never from its name.
disk_bytes open_disk_image(const std::string& path);

}  // namespace vux
