/*
 * Lists format names in a fixed order, each present only when its library's macro is non-zero at
 * build time.
 */
#include "platform/image_formats.h"

namespace vux {

std::vector<std::string_view> built_image_formats() {
  std::vector<std::string_view> formats;
#if VUX_HAVE_LIBVHDI
  formats.insert(formats.end(), {"VHD", "VHDX"});
#endif
#if VUX_HAVE_LIBQCOW
  formats.push_back("QCOW2");
#endif
#if VUX_HAVE_LIBVMDK
  formats.push_back("VMDK");
#endif
#if VUX_HAVE_LIBISO9660
  formats.push_back("ISO 9660");
#endif
  return formats;
}

}  // namespace vux
