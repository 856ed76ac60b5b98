#include "disk/images/image_formats.h"

#include "disk/loader/qcow_library.h"
#include "disk/loader/vhdi_library.h"
#include "disk/loader/vmdk_library.h"

namespace vux {

std::vector<image_format> optional_image_formats() {
  // A format built in is missing where its library cannot be loaded here.
#if VUX_HAVE_LIBVHDI
  const bool vhdi_missing = vhdi_functions() == nullptr;
#else
  const bool vhdi_missing = false;
#endif
#if VUX_HAVE_LIBQCOW
  const bool qcow_missing = qcow_functions() == nullptr;
#else
  const bool qcow_missing = false;
#endif
#if VUX_HAVE_LIBVMDK
  const bool vmdk_missing = vmdk_functions() == nullptr;
#else
  const bool vmdk_missing = false;
#endif
  return {
      {"VHD", "libvhdi", VUX_HAVE_LIBVHDI != 0, vhdi_missing},
      {"VHDX", "libvhdi", VUX_HAVE_LIBVHDI != 0, vhdi_missing},
      {"QCOW2", "libqcow", VUX_HAVE_LIBQCOW != 0, qcow_missing},
      {"VMDK", "libvmdk", VUX_HAVE_LIBVMDK != 0, vmdk_missing},
      {"ISO 9660", {}, true},
  };
}

}  // namespace vux
