#pragma once

#include <string_view>
#include <vector>

namespace vux {

/// A disk-image format read through an optional library, and whether this build holds it.
struct optional_image_format {
  std::string_view name;     // "VHD", "VHDX", "QCOW2", "VMDK", "ISO 9660"
  std::string_view library;  // "libvhdi" ...
  bool built = false;
};

/// The formats read through optional libraries, in a fixed order, each saying whether this
/// build holds it. Raw disks, FAT volumes, MBR and GPT partitions and VDI need no library and
/// are always there.
std::vector<optional_image_format> optional_image_formats();

}  // namespace vux
