#pragma once

#include <memory>
#include <string>

#include "disk/source/byte_source.h"
#include "platform/opened.h"

namespace vux {

/// The formats a disk image file may have, known from its own signature, never its name.
enum class disk_format { raw, vhd, qcow, vmdk, vdi };

/// The format of `file`: VHD and VHDX (a fixed VHD by the footer after its raw disk), QCOW,
/// VMDK (sparse, or a descriptor), VDI; raw when it has none of their signatures.
disk_format format_of(const byte_source& file);

/// The raw disk that `file`, the image opened read-only from `path`, holds: the file itself,
/// or what its container holds. `path` says where the files a container needs besides lie.
opened<byte_source> open_disk(std::unique_ptr<byte_source> file, const std::string& path);

}  // namespace vux
