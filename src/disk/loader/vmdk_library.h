#pragma once

#if VUX_HAVE_LIBVMDK

// libvmdk declares what reads through a libbfio handle only for those who say they have it.
#define HAVE_LIBBFIO 1
#include <libvmdk.h>

#include "disk/loader/bfio_library.h"

namespace vux {

/// The functions of libvmdk that VUX calls, each under its name without "libvmdk_", and
/// those of libbfio's pools, through which it reads the extents.
struct vmdk_library {
  decltype(&libvmdk_get_access_flags_read) get_access_flags_read = nullptr;
  decltype(&libvmdk_error_free) error_free = nullptr;
  decltype(&libvmdk_handle_initialize) handle_initialize = nullptr;
  decltype(&libvmdk_handle_free) handle_free = nullptr;
  decltype(&libvmdk_handle_open_file_io_handle) handle_open_file_io_handle = nullptr;
  decltype(&libvmdk_handle_open_extent_data_files_file_io_pool)
      handle_open_extent_data_files_file_io_pool = nullptr;
  decltype(&libvmdk_handle_close) handle_close = nullptr;
  decltype(&libvmdk_handle_get_number_of_extents) handle_get_number_of_extents = nullptr;
  decltype(&libvmdk_handle_get_extent_descriptor) handle_get_extent_descriptor = nullptr;
  decltype(&libvmdk_extent_descriptor_get_type) extent_descriptor_get_type = nullptr;
  decltype(&libvmdk_extent_descriptor_get_utf8_filename_size)
      extent_descriptor_get_utf8_filename_size = nullptr;
  decltype(&libvmdk_extent_descriptor_get_utf8_filename) extent_descriptor_get_utf8_filename =
      nullptr;
  decltype(&libvmdk_extent_descriptor_free) extent_descriptor_free = nullptr;
  decltype(&libvmdk_handle_get_parent_content_identifier) handle_get_parent_content_identifier =
      nullptr;
  decltype(&libvmdk_handle_get_media_size) handle_get_media_size = nullptr;
  decltype(&libvmdk_handle_read_buffer_at_offset) handle_read_buffer_at_offset = nullptr;
  decltype(&libbfio_pool_initialize) pool_initialize = nullptr;
  decltype(&libbfio_pool_set_handle) pool_set_handle = nullptr;
  decltype(&libbfio_pool_free) pool_free = nullptr;
  bfio_library bfio;
};

/// libvmdk.so.1's functions (with libbfio.so.1's, which it loads), loaded the first time
/// they are asked for and kept for the run: null when one of them is not on this machine.
const vmdk_library* vmdk_functions();

}  // namespace vux

#endif
