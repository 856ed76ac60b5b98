#pragma once

#include <string>
#include <vector>

#include "platform/file_entry.h"

namespace vux::testing {

/// Entry i is the file N000i of i + 1 bytes, dated 01/02/90 03:04a, so that each row of a
/// listing shows which entries it holds.
std::vector<file_entry> numbered_entries(int count);

/// The entry text of entry i of numbered_entries.
std::string numbered_entry_text(int i);

}  // namespace vux::testing
