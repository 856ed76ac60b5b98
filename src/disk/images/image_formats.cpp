#include "disk/images/image_formats.h"

namespace vux {

std::vector<image_format> optional_image_formats() {
  return {
      {"VHD", "libvhdi", VUX_HAVE_LIBVHDI != 0},
      {"VHDX", "libvhdi", VUX_HAVE_LIBVHDI != 0},
      {"QCOW2", "libqcow", VUX_HAVE_LIBQCOW != 0},
      {"VMDK", "libvmdk", VUX_HAVE_LIBVMDK != 0},
      {"gzip", "libarchive", VUX_HAVE_LIBARCHIVE != 0},
      {"xz", "libarchive", VUX_HAVE_LIBARCHIVE != 0},
      {"bzip2", "libarchive", VUX_HAVE_LIBARCHIVE != 0},
      {"zstd", "libarchive", VUX_HAVE_LIBARCHIVE != 0},
      {"ZIP", "libarchive", VUX_HAVE_LIBARCHIVE != 0},
      {"7z", "libarchive", VUX_HAVE_LIBARCHIVE != 0},
      {"ISO 9660", {}, true},
      {"El Torito", {}, true},
      {"BIN/CUE", {}, true},
      {"cdrdao TOC", {}, true},
      {"CloneCD", {}, true},
      {"Nero NRG", {}, true},
  };
}

}  // namespace vux
