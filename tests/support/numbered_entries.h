#pragma once

#include <string>
#include <vector>

#include "platform/file_entry.h"
#include "scan/entry_table.h"

namespace vux::testing {

/// Entry i is the file N000i of i + 1 bytes, dated 01/02/90 03:04a, so that each row of a
/// listing shows which entries it holds.
std::vector<file_entry> numbered_entries(int count);

/// An entry table of `entries` in their order, entry i with `long_names[i]` where there is one.
entry_table table_of(const std::vector<file_entry>& entries,
                     const std::vector<std::string>& long_names = {});

/// The entry text of entry i of numbered_entries.
std::string numbered_entry_text(int i);

}  // namespace vux::testing
