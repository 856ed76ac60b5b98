#pragma once

#include <memory>
#include <string>

#include "disk/containers/library_image.h"

namespace vux {

/// The disk that a container holds, read through its library from `file`, the container
/// already opened read-only from `path`. Files it needs besides (parents, backing files,
/// extents) are looked for beside `path` only, by the last part of the names it gives, and
/// each is opened once; the library reads every file through VUX's checked source. A build
/// without the library says so in the problem.

/// VHD (fixed, dynamic, differencing) and VHDX, through libvhdi. A differencing image's
/// parent must carry the identifier that the child names.
opened<byte_source> open_vhdi_disk(std::unique_ptr<byte_source> file, const std::string& path);

/// QCOW2 through libqcow, once qcow_damage has found nothing wrong with it or its backing
/// files.
opened<byte_source> open_qcow_disk(std::unique_ptr<byte_source> file, const std::string& path);

/// VMDK (monolithic sparse and flat, split) through libvmdk. Its extents must lie beside
/// its descriptor: a descriptor that names a file elsewhere is refused.
opened<byte_source> open_vmdk_disk(std::unique_ptr<byte_source> file, const std::string& path);

}  // namespace vux
