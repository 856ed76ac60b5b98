#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "disk/iso/iso_volume.h"

namespace vux {

/// A record of a directory in the Joliet tree, as the pairing takes it: the further extents
/// of a multi-extent file, "." and ".." and names unfit to show are left out before.
struct joliet_record {
  std::string name;  // decoded from UCS-2
  std::uint32_t extent = 0;
  std::uint32_t size = 0;  // of the first extent
  bool directory = false;
};

/// Gives the `entries` of a directory of the primary tree the names of their records in the
/// same directory of the Joliet tree, `joliet` in record order, as long names (where an entry
/// has none yet), and each folder the extent and size of its Joliet directory. A file shares
/// its data with the primary tree, so it is paired by extent and size: several files with the
/// same (empty files often share an extent) are paired in record order, when both trees hold
/// as many of them. A folder has records of its own in each tree, so it is paired by name:
/// with the one Joliet folder left whose name, in level-1 characters, is its name, or starts
/// with it when the name is 8 characters or more (cut short); and the one folder left
/// unpaired with the one Joliet folder left. Time linear in the records.
void pair_joliet_names(std::span<const joliet_record> joliet, std::vector<iso_entry>& entries);

}  // namespace vux
