#pragma once

// Only builds that hold a container library have libbfio, through which each of them reads.
#if VUX_HAVE_LIBBFIO

#include <memory>

#include "disk/loader/bfio_library.h"
#include "disk/source/byte_source.h"

namespace vux {

struct bfio_handle_free {
  decltype(&libbfio_handle_free) free = nullptr;
  void operator()(libbfio_handle_t* handle) const;
};
using bfio_handle = std::unique_ptr<libbfio_handle_t, bfio_handle_free>;

/// A read-only libbfio handle whose reads are reads of `source`, so that a container library
/// handed it reads the very bytes VUX opened and checked, never a file it opens again by
/// name. The handle keeps its own position and a share of `source`, which stays open (and
/// the same) however often the library opens and closes the handle. `bfio` is the libbfio
/// of the library the handle is for. Null when libbfio cannot make one.
bfio_handle bfio_handle_of(const bfio_library& bfio, std::shared_ptr<const byte_source> source);

}  // namespace vux

#endif
