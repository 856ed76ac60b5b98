#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "disk/containers/library_image.h"
#include "disk/source/byte_source.h"

namespace vux {

/// True when `head`, the first bytes of a file, carry the signature of a VirtualBox disk.
bool is_vdi_signature(std::span<const std::uint8_t> head);

/// The disk that a VirtualBox VDI file holds, fixed or dynamic (blocks never written read
/// as zeros). Every field of the header and every block of the map is checked against the
/// file; a differencing or undo image is refused.
opened<byte_source> open_vdi_disk(std::unique_ptr<byte_source> file);

}  // namespace vux
