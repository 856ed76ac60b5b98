/*
 * Looks up libbfio's handle functions through the container library's symbols, where a miss leaves
 * that set incomplete.
 */
#include "disk/loader/bfio_library.h"

#if VUX_HAVE_LIBBFIO

namespace vux {

void bind_bfio(library_symbols& symbols, bfio_library& table) {
  symbols.bind(table.handle_initialize, "libbfio_handle_initialize");
  symbols.bind(table.handle_free, "libbfio_handle_free");
}

}  // namespace vux

#endif
