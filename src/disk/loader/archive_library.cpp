/*
 * Fills the table of libarchive functions by name and hands out one shared copy of it. A name that
 * is not found does not stop the binding; the loader checks the whole set afterwards and gives
 * null if any is missing.
 */
#include "disk/loader/archive_library.h"

#if VUX_HAVE_LIBARCHIVE

#include "disk/loader/library_loader.h"

namespace vux {
namespace {

// For example, `read_new` is looked up as "archive_read_new" and `entry_size` as
// "archive_entry_size".
void bind_archive(library_symbols& symbols, archive_library& table) {
// Each function is looked for by the name of its member, so that the two cannot part.
#define VUX_BIND(member) symbols.bind(table.member, "archive_" #member)
  VUX_BIND(read_new);
  VUX_BIND(read_free);
  VUX_BIND(read_support_filter_gzip);
  VUX_BIND(read_support_filter_xz);
  VUX_BIND(read_support_filter_bzip2);
  VUX_BIND(read_support_filter_zstd);
  VUX_BIND(read_support_format_zip);
  VUX_BIND(read_support_format_7zip);
  VUX_BIND(read_support_format_raw);
  VUX_BIND(read_set_read_callback);
  VUX_BIND(read_set_seek_callback);
  VUX_BIND(read_set_skip_callback);
  VUX_BIND(read_set_callback_data);
  VUX_BIND(read_open1);
  VUX_BIND(set_error);
  VUX_BIND(read_has_encrypted_entries);
  VUX_BIND(read_next_header);
  VUX_BIND(read_data);
  VUX_BIND(read_data_skip);
  VUX_BIND(entry_is_encrypted);
  VUX_BIND(entry_pathname_utf8);
  VUX_BIND(entry_pathname);
  VUX_BIND(entry_filetype);
  VUX_BIND(entry_size_is_set);
  VUX_BIND(entry_size);
  VUX_BIND(entry_mtime_is_set);
  VUX_BIND(entry_mtime);
  VUX_BIND(entry_perm);
#undef VUX_BIND
}

}  // namespace

const archive_library* archive_functions() {
  // The static keeps a null answer too, so a failed load is not tried again in this run.
  static const archive_library* const table =
      load_table<archive_library>("libarchive.so.13", bind_archive);
  return table;
}

}  // namespace vux

#endif
