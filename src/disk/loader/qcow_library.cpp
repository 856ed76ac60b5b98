#include "disk/loader/qcow_library.h"

#if VUX_HAVE_LIBQCOW

namespace vux {
namespace {

void bind_qcow(library_symbols& symbols, qcow_library& table) {
// Each function is looked for by the name of its member, so that the two cannot part.
#define VUX_BIND(member) symbols.bind(table.member, "libqcow_" #member)
  VUX_BIND(get_access_flags_read);
  VUX_BIND(error_free);
  VUX_BIND(file_initialize);
  VUX_BIND(file_free);
  VUX_BIND(file_open_file_io_handle);
  VUX_BIND(file_close);
  VUX_BIND(file_get_encryption_method);
  VUX_BIND(file_set_parent_file);
  VUX_BIND(file_get_media_size);
  VUX_BIND(file_read_buffer_at_offset);
#undef VUX_BIND
  bind_bfio(symbols, table.bfio);
}

}  // namespace

const qcow_library* qcow_functions() {
  static const qcow_library* const table = load_table<qcow_library>("libqcow.so.1", bind_qcow);
  return table;
}

}  // namespace vux

#endif
