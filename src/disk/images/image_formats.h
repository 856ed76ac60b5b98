#pragma once

#include <string_view>
#include <vector>

namespace vux {

/// A disk-image format named after those every build reads, and whether this build holds it.
struct optional_image_format {
  std::string_view name;     // "VHD", "VHDX", "QCOW2", "VMDK", "ISO 9660"
  std::string_view library;  // "libvhdi" ...; empty for a format read here, always there
  bool built = false;
};

/// The formats named after raw disks, FAT volumes, MBR and GPT partitions and VDI, which need
/// no library, in a fixed order: those read through optional libraries, each saying whether
/// this build holds it, then ISO 9660.
std::vector<optional_image_format> optional_image_formats();

}  // namespace vux
