#pragma once

#include <optional>
#include <string>

#include "disk/source/byte_source.h"

namespace vux {

/// What is wrong with the VHDX image `file` before libvhdi may be handed it, or nothing; a
/// file that is no VHDX passes. libvhdi loses memory when an entry of the metadata table
/// fails its check (an item offset below 64 KB), so the metadata table that either region
/// table names is checked first: its entries no more than 2,047, none of them below 64 KB.
std::optional<std::string> vhdx_damage(const byte_source& file);

}  // namespace vux
