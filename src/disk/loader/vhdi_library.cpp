#include "disk/loader/vhdi_library.h"

#if VUX_HAVE_LIBVHDI

namespace vux {
namespace {

void bind_vhdi(library_symbols& symbols, vhdi_library& table) {
// Each function is looked for by the name of its member, so that the two cannot part.
#define VUX_BIND(member) symbols.bind(table.member, "libvhdi_" #member)
  VUX_BIND(get_access_flags_read);
  VUX_BIND(error_free);
  VUX_BIND(file_initialize);
  VUX_BIND(file_free);
  VUX_BIND(file_open_file_io_handle);
  VUX_BIND(file_close);
  VUX_BIND(file_get_disk_type);
  VUX_BIND(file_get_utf8_parent_filename_size);
  VUX_BIND(file_get_utf8_parent_filename);
  VUX_BIND(file_get_parent_identifier);
  VUX_BIND(file_get_identifier);
  VUX_BIND(file_set_parent_file);
  VUX_BIND(file_get_media_size);
  VUX_BIND(file_read_buffer_at_offset);
#undef VUX_BIND
  bind_bfio(symbols, table.bfio);
}

}  // namespace

const vhdi_library* vhdi_functions() {
  static const vhdi_library* const table = load_table<vhdi_library>("libvhdi.so.1", bind_vhdi);
  return table;
}

}  // namespace vux

#endif
