#pragma once

#include <string_view>
#include <vector>

namespace vux {

/// The disk-image formats read through optional libraries that this build holds, by name
/// ("VHD", "VHDX", "QCOW2", "VMDK", "ISO 9660"), for the version text. Raw disks, FAT
/// volumes, MBR and GPT partitions and VDI need no library and are always there.
std::vector<std::string_view> built_image_formats();

}  // namespace vux
