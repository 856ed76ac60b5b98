#pragma once

#include <string>
#include <vector>

#include "platform/dos_drive.h"

namespace vux::testing {

/// Walks the folders below `folders` as the tree builder does: a search of each folder, and a
/// walk into each plain directory it holds, one search open at each level. Returns the number
/// of folders visited; `folders` is as it was.
int walk_drive_tree(dos_drive& drive, std::vector<std::string>& folders);

}  // namespace vux::testing
