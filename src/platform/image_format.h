#pragma once

#include <string_view>

namespace vux {

/// A disk-image format named in the version text, and whether this build holds it.
struct image_format {
  std::string_view name;     // "VHD", "QCOW2", "ISO 9660" ...
  std::string_view library;  // "libvhdi" ...; empty for a format read here, always there
  bool built = false;
  bool missing = false;  // built in, but its library is not on this machine
};

}  // namespace vux
