#pragma once

#include <cstdint>
#include <memory>

#include "disk/source/byte_source.h"

namespace vux {

/// The `size` bytes of `disk` from `offset` on, as an image of their own: a partition seen
/// as a bare volume. The window is cut at the disk's end, so no read leaves the disk.
std::unique_ptr<byte_source> disk_window(std::unique_ptr<byte_source> disk, std::uint64_t offset,
                                         std::uint64_t size);

/// The same over a disk that is not owned. REQUIRES: `disk` outlives the window.
std::unique_ptr<byte_source> disk_window(const byte_source& disk, std::uint64_t offset,
                                         std::uint64_t size);

}  // namespace vux
