#include "disk/images/image_formats.h"

namespace vux {

std::vector<image_format> optional_image_formats() {
  return {
      {"VHD", "libvhdi", VUX_HAVE_LIBVHDI != 0},
      {"VHDX", "libvhdi", VUX_HAVE_LIBVHDI != 0},
      {"QCOW2", "libqcow", VUX_HAVE_LIBQCOW != 0},
      {"VMDK", "libvmdk", VUX_HAVE_LIBVMDK != 0},
      {"ISO 9660", {}, true},
  };
}

}  // namespace vux
