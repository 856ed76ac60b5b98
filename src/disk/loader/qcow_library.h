#pragma once

#if VUX_HAVE_LIBQCOW

// libqcow declares what reads through a libbfio handle only for those who say they have it.
#define HAVE_LIBBFIO 1
#include <libqcow.h>

#include "disk/loader/bfio_library.h"

namespace vux {

/// The functions of libqcow that VUX calls, each under its name without "libqcow_".
struct qcow_library {
  decltype(&libqcow_get_access_flags_read) get_access_flags_read = nullptr;
  decltype(&libqcow_error_free) error_free = nullptr;
  decltype(&libqcow_file_initialize) file_initialize = nullptr;
  decltype(&libqcow_file_free) file_free = nullptr;
  decltype(&libqcow_file_open_file_io_handle) file_open_file_io_handle = nullptr;
  decltype(&libqcow_file_close) file_close = nullptr;
  decltype(&libqcow_file_get_encryption_method) file_get_encryption_method = nullptr;
  decltype(&libqcow_file_set_parent_file) file_set_parent_file = nullptr;
  decltype(&libqcow_file_get_media_size) file_get_media_size = nullptr;
  decltype(&libqcow_file_read_buffer_at_offset) file_read_buffer_at_offset = nullptr;
  bfio_library bfio;
};

/// libqcow.so.1's functions, loaded the first time they are asked for and kept for the run:
/// null when it, or one of them, is not on this machine.
const qcow_library* qcow_functions();

}  // namespace vux

#endif
