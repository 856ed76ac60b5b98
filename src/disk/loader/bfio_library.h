#pragma once

// Only builds that hold a container library have libbfio, through which each of them reads.
#if VUX_HAVE_LIBBFIO

#include <libbfio.h>

#include "disk/loader/library_loader.h"

namespace vux {

/// The libbfio functions VUX calls to hand a container library its handles, as that library
/// sees them: libvhdi and libqcow carry a libbfio of their own, libvmdk loads libbfio.so.1,
/// and a handle must be made by the libbfio that reads it.
struct bfio_library {
  decltype(&libbfio_handle_initialize) handle_initialize = nullptr;
  decltype(&libbfio_handle_free) handle_free = nullptr;
};

/// Binds the table from the symbols of the container library that reads the handles.
void bind_bfio(library_symbols& symbols, bfio_library& table);

}  // namespace vux

#endif
