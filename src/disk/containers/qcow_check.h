#pragma once

#include <optional>
#include <string>

#include "disk/source/byte_source.h"

namespace vux {

/// What is wrong with the QCOW2 image `file` before libqcow may be handed it, or nothing.
/// libqcow reads past its own buffers when a cluster that its tables name lies partly beyond
/// the file's end, so every table and every cluster they name must lie inside the file: the
/// header's fields in their ranges, no feature libqcow does not know, the L1 table and each
/// L2 table inside the file, and each data cluster (or compressed run) inside it too, every
/// table and cluster on a cluster's boundary and no entry with a bit set that qemu leaves
/// clear. QCOW version 1 images are refused, and so are images whose tables hold more than
/// 2^24 entries.
std::optional<std::string> qcow_damage(const byte_source& file);

}  // namespace vux
