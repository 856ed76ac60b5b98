#pragma once

#if VUX_HAVE_LIBARCHIVE

#include <archive.h>
#include <archive_entry.h>

namespace vux {

/// The functions of libarchive that VUX calls, each under its name without "archive_".
struct archive_library {
  decltype(&archive_read_new) read_new = nullptr;
  decltype(&archive_read_free) read_free = nullptr;
  decltype(&archive_read_support_filter_gzip) read_support_filter_gzip = nullptr;
  decltype(&archive_read_support_filter_xz) read_support_filter_xz = nullptr;
  decltype(&archive_read_support_filter_bzip2) read_support_filter_bzip2 = nullptr;
  decltype(&archive_read_support_filter_zstd) read_support_filter_zstd = nullptr;
  decltype(&archive_read_support_format_zip) read_support_format_zip = nullptr;
  decltype(&archive_read_support_format_7zip) read_support_format_7zip = nullptr;
  decltype(&archive_read_support_format_raw) read_support_format_raw = nullptr;
  decltype(&archive_read_set_read_callback) read_set_read_callback = nullptr;
  decltype(&archive_read_set_seek_callback) read_set_seek_callback = nullptr;
  decltype(&archive_read_set_skip_callback) read_set_skip_callback = nullptr;
  decltype(&archive_read_set_callback_data) read_set_callback_data = nullptr;
  decltype(&archive_read_open1) read_open1 = nullptr;
  decltype(&archive_set_error) set_error = nullptr;
  decltype(&archive_read_has_encrypted_entries) read_has_encrypted_entries = nullptr;
  decltype(&archive_read_next_header) read_next_header = nullptr;
  decltype(&archive_read_data) read_data = nullptr;
  decltype(&archive_read_data_skip) read_data_skip = nullptr;
  decltype(&archive_entry_is_encrypted) entry_is_encrypted = nullptr;
  decltype(&archive_entry_pathname_utf8) entry_pathname_utf8 = nullptr;
  decltype(&archive_entry_pathname) entry_pathname = nullptr;
  decltype(&archive_entry_filetype) entry_filetype = nullptr;
  decltype(&archive_entry_size_is_set) entry_size_is_set = nullptr;
  decltype(&archive_entry_size) entry_size = nullptr;
  decltype(&archive_entry_mtime_is_set) entry_mtime_is_set = nullptr;
  decltype(&archive_entry_mtime) entry_mtime = nullptr;
  decltype(&archive_entry_perm) entry_perm = nullptr;
};

/// libarchive.so.13's functions, loaded the first time they are asked for and kept for the
/// run: null when it, or one of them, is not on this machine.
const archive_library* archive_functions();

}  // namespace vux

#endif
