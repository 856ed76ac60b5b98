#pragma once

#include <string_view>

namespace vux {

/// A disk-image format read through an optional library, and whether this build holds it.
struct image_format {
  std::string_view name;     // "VHD", "QCOW2", "ISO 9660" ...
  std::string_view library;  // "libvhdi" ...
  bool built = false;
};

}  // namespace vux
