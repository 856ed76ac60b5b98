/*
 * Fills a table of function pointers with the functions of libvmdk and libbfio, looked up by name
 * at run time. bind_vmdk is handed to load_table, and the table that comes back is what
 * vmdk_functions gives its callers.
 */
#include "disk/loader/vmdk_library.h"

#if VUX_HAVE_LIBVMDK

namespace vux {
namespace {

void bind_vmdk(library_symbols& symbols, vmdk_library& table) {
// Each function is looked for by the name of its member, so that the two cannot part.
#define VUX_BIND(member) symbols.bind(table.member, "libvmdk_" #member)
  VUX_BIND(get_access_flags_read);
  VUX_BIND(error_free);
  VUX_BIND(handle_initialize);
  VUX_BIND(handle_free);
  VUX_BIND(handle_open_file_io_handle);
  VUX_BIND(handle_open_extent_data_files_file_io_pool);
  VUX_BIND(handle_close);
  VUX_BIND(handle_get_number_of_extents);
  VUX_BIND(handle_get_extent_descriptor);
  VUX_BIND(extent_descriptor_get_type);
  VUX_BIND(extent_descriptor_get_utf8_filename_size);
  VUX_BIND(extent_descriptor_get_utf8_filename);
  VUX_BIND(extent_descriptor_free);
  VUX_BIND(handle_get_parent_content_identifier);
  VUX_BIND(handle_get_media_size);
  VUX_BIND(handle_read_buffer_at_offset);
#undef VUX_BIND
// The same macro with another prefix: the pool functions are libbfio's, though they sit in the
// same table.
#define VUX_BIND(member) symbols.bind(table.member, "libbfio_" #member)
  VUX_BIND(pool_initialize);
  VUX_BIND(pool_set_handle);
  VUX_BIND(pool_free);
#undef VUX_BIND
  bind_bfio(symbols, table.bfio);
}

}  // namespace

const vmdk_library* vmdk_functions() {
  // A static is set once, even when threads race to the first call. A null is kept too, so a
  // failed load is not tried again.
  static const vmdk_library* const table = load_table<vmdk_library>("libvmdk.so.1", bind_vmdk);
  return table;
}

}  // namespace vux

#endif
