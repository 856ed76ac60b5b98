#pragma once

#include <string>

#include "disk/containers/library_image.h"

namespace vux {

/// The disk that a container file holds, through its library, opened read-only. A build
/// without the library says so in the problem.

/// VHD (fixed, dynamic, differencing) and VHDX, through libvhdi. A differencing image's
/// parent is looked for beside it, by the last part of the name it records, and must carry
/// the identifier that the child names.
disk_bytes open_vhdi_disk(const std::string& path);

/// QCOW2 through libqcow, once qcow_damage has found nothing wrong with it; a backing file
/// is looked for beside the image.
disk_bytes open_qcow_disk(const std::string& path);

/// VMDK (monolithic sparse and flat, split) through libvmdk. Its extents must lie beside
/// its descriptor: a descriptor that names a file elsewhere is refused.
disk_bytes open_vmdk_disk(const std::string& path);

}  // namespace vux
