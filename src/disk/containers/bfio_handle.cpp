/*
 * Lets libbfio read a byte_source through callbacks over a small heap record, which the library
 * hands back as an opaque pointer and position_of casts to its real type. A seek sets the record's
 * offset, and a read begins there and moves it on. Failures are told by the return value alone: no
 * callback fills in the error argument.
 */
#include "disk/containers/bfio_handle.h"

#if VUX_HAVE_LIBBFIO

#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>

namespace vux {
namespace {

// What libbfio holds for each handle: the source and where the next read begins.
struct source_position {
  std::shared_ptr<const byte_source> source;
  std::uint64_t offset = 0;
  bool open = false;
};

source_position& position_of(intptr_t* io_handle) {
  return *reinterpret_cast<source_position*>(io_handle);
}

int free_position(intptr_t** io_handle, libbfio_error_t**) {
  // Drops only this handle's share of the source; a clone keeps its own.
  delete reinterpret_cast<source_position*>(*io_handle);
  *io_handle = nullptr;
  return 1;
}

// The copy shares the source but starts closed and at offset 0, wherever the original stands.
int clone_position(intptr_t** to, intptr_t* from, libbfio_error_t**) {
  if (from == nullptr) {
    *to = nullptr;
    return 1;
  }
  *to = reinterpret_cast<intptr_t*>(new source_position{position_of(from).source});
  return 1;
}

int open_position(intptr_t* io_handle, int access_flags, libbfio_error_t**) {
  if ((access_flags & LIBBFIO_ACCESS_FLAG_WRITE) != 0) return -1;
  position_of(io_handle).open = true;
  return 1;
}

// The offset is kept. Success is 0 here, where opening gives 1.
int close_position(intptr_t* io_handle, libbfio_error_t**) {
  position_of(io_handle).open = false;
  return 0;
}

// Reads what lies at the position, up to the end of the source: 0 there, as a file does.
ssize_t read_at_position(intptr_t* io_handle, uint8_t* buffer, size_t size, libbfio_error_t**) {
  source_position& at = position_of(io_handle);
  const std::uint64_t whole = at.source->size();
  if (at.offset >= whole) return 0;
  // The least of what is asked, what is left and what the return type can hold: 512 bytes asked at
  // offset 1,000 of a 1,200-byte source give 200.
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(
      {size, whole - at.offset, std::uint64_t{std::numeric_limits<ssize_t>::max()}}));
  if (!at.source->read(at.offset, std::span(buffer, count))) return -1;
  // Moved only after a read that succeeded, so a failed one leaves the position where it was.
  at.offset += count;
  return static_cast<ssize_t>(count);
}

ssize_t refuse_write(intptr_t*, const uint8_t*, size_t, libbfio_error_t**) { return -1; }

off64_t seek_position(intptr_t* io_handle, off64_t offset, int whence, libbfio_error_t**) {
  source_position& at = position_of(io_handle);
  std::int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<std::int64_t>(at.offset);
  } else if (whence == SEEK_END) {
    base = static_cast<std::int64_t>(at.source->size());
  } else if (whence != SEEK_SET) {
    return -1;
  }
  // Sources stay below 2^63 bytes, so that neither bound overflows.
  if (offset < -base || offset > std::numeric_limits<std::int64_t>::max() - base) return -1;
  // A position past the end is accepted, and the next read there gives 0.
  at.offset = static_cast<std::uint64_t>(base + offset);
  return static_cast<off64_t>(at.offset);
}

int position_exists(intptr_t*, libbfio_error_t**) { return 1; }

int position_is_open(intptr_t* io_handle, libbfio_error_t**) {
  return position_of(io_handle).open ? 1 : 0;
}

int source_size(intptr_t* io_handle, size64_t* size, libbfio_error_t**) {
  *size = position_of(io_handle).source->size();
  return 1;
}

}  // namespace

// unique_ptr calls this only for a handle that is not null, so the null `free` of an empty
// bfio_handle is never called.
void bfio_handle_free::operator()(libbfio_handle_t* handle) const { free(&handle, nullptr); }

bfio_handle bfio_handle_of(const bfio_library& bfio, std::shared_ptr<const byte_source> source) {
  // The signed arithmetic of seek_position rests on this bound.
  if (!source || source->size() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
    return nullptr;
  }
  auto* position = new source_position{std::move(source)};
  libbfio_handle_t* handle = nullptr;
  // No error is asked for: libvhdi and libqcow, whose libbfio this may be, do not give the
  // function that would free it.
  if (bfio.handle_initialize(&handle, reinterpret_cast<intptr_t*>(position), free_position,
                             clone_position, open_position, close_position, read_at_position,
                             refuse_write, seek_position, position_exists, position_is_open,
                             source_size, LIBBFIO_FLAG_IO_HANDLE_MANAGED, nullptr) != 1) {
    // No handle took the record over, so it is deleted here. Once a handle is made, the MANAGED
    // flag leaves that to the library, through free_position.
    delete position;
    return nullptr;
  }
  return bfio_handle(handle, bfio_handle_free{bfio.handle_free});
}

}  // namespace vux

#endif
