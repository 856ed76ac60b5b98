#pragma once

#if VUX_HAVE_LIBVHDI

// libvhdi declares what reads through a libbfio handle only for those who say they have it.
#define HAVE_LIBBFIO 1
#include <libvhdi.h>

#include "disk/loader/bfio_library.h"

namespace vux {

/// The functions of libvhdi that VUX calls, each under its name without "libvhdi_".
struct vhdi_library {
  decltype(&libvhdi_get_access_flags_read) get_access_flags_read = nullptr;
  decltype(&libvhdi_error_free) error_free = nullptr;
  decltype(&libvhdi_file_initialize) file_initialize = nullptr;
  decltype(&libvhdi_file_free) file_free = nullptr;
  decltype(&libvhdi_file_open_file_io_handle) file_open_file_io_handle = nullptr;
  decltype(&libvhdi_file_close) file_close = nullptr;
  decltype(&libvhdi_file_get_disk_type) file_get_disk_type = nullptr;
  decltype(&libvhdi_file_get_utf8_parent_filename_size) file_get_utf8_parent_filename_size =
      nullptr;
  decltype(&libvhdi_file_get_utf8_parent_filename) file_get_utf8_parent_filename = nullptr;
  decltype(&libvhdi_file_get_parent_identifier) file_get_parent_identifier = nullptr;
  decltype(&libvhdi_file_get_identifier) file_get_identifier = nullptr;
  decltype(&libvhdi_file_set_parent_file) file_set_parent_file = nullptr;
  decltype(&libvhdi_file_get_media_size) file_get_media_size = nullptr;
  decltype(&libvhdi_file_read_buffer_at_offset) file_read_buffer_at_offset = nullptr;
  bfio_library bfio;
};

/// libvhdi.so.1's functions, loaded the first time they are asked for and kept for the run:
/// null when it, or one of them, is not on this machine.
const vhdi_library* vhdi_functions();

}  // namespace vux

#endif
