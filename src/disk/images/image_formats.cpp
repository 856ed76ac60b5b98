/*
 * Reports which formats can be read by this build on this machine. For each library two questions
 * are kept apart: whether the build holds it, settled by a macro, and whether its functions can be
 * had at run time, settled by a call that gives null when they cannot. Formats that share a
 * library share both answers.
 */
#include "disk/images/image_formats.h"

#include "disk/loader/archive_library.h"
#include "disk/loader/qcow_library.h"
#include "disk/loader/vhdi_library.h"
#include "disk/loader/vmdk_library.h"

namespace vux {

std::vector<image_format> optional_image_formats() {
  // A format built in is missing where its library cannot be loaded here.
#if VUX_HAVE_LIBVHDI
  const bool vhdi_missing = vhdi_functions() == nullptr;
#else
  // Without the library in the build its loader is not called: the format is absent from the
  // build, not missing here.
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
#if VUX_HAVE_LIBARCHIVE
  const bool archive_missing = archive_functions() == nullptr;
#else
  const bool archive_missing = false;
#endif
  // With libarchive built in but not loadable, the ZIP row ends in true, true; with it left out,
  // in false, false.
  return {
      {"VHD", "libvhdi", VUX_HAVE_LIBVHDI != 0, vhdi_missing},
      {"VHDX", "libvhdi", VUX_HAVE_LIBVHDI != 0, vhdi_missing},
      {"QCOW2", "libqcow", VUX_HAVE_LIBQCOW != 0, qcow_missing},
      {"VMDK", "libvmdk", VUX_HAVE_LIBVMDK != 0, vmdk_missing},
      {"gzip", "libarchive", VUX_HAVE_LIBARCHIVE != 0, archive_missing},
      {"xz", "libarchive", VUX_HAVE_LIBARCHIVE != 0, archive_missing},
      {"bzip2", "libarchive", VUX_HAVE_LIBARCHIVE != 0, archive_missing},
      {"zstd", "libarchive", VUX_HAVE_LIBARCHIVE != 0, archive_missing},
      {"ZIP", "libarchive", VUX_HAVE_LIBARCHIVE != 0, archive_missing},
      {"7z", "libarchive", VUX_HAVE_LIBARCHIVE != 0, archive_missing},
      {"ISO 9660", {}, true},
      {"El Torito", {}, true},
      {"BIN/CUE", {}, true},
      {"cdrdao TOC", {}, true},
      {"CloneCD", {}, true},
      {"Nero NRG", {}, true},
  };
}

}  // namespace vux
