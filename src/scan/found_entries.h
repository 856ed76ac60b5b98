#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/file_entry.h"
#include "platform/name_list.h"
#include "scan/entry_table.h"

namespace vux {

/// The entries a search has delivered so far, bare, and their long names when kept. A search
/// can hold much memory of its own until it ends (a large host folder's statuses, read ahead),
/// so the fields the entry table adds to every entry wait until it has: the scan gathers here
/// and makes the table after the search.
class found_entries {
 public:
  explicit found_entries(bool keep_long_names) : keep_long_names_(keep_long_names) {}

  /// Adds `entry` after the others, and its long name (empty: none) when they are kept.
  /// Throws std::bad_alloc when memory runs out or the long names pass 4 GiB.
  void add(const file_entry& entry, std::string_view long_name);

  /// The entry table of the entries in their order, each with its long name when kept. Empties
  /// this as it goes, a block at a time, so that the table takes the room each block leaves.
  /// Throws std::bad_alloc when memory runs out.
  entry_table make_table();

 private:
  // As many bytes as a block of the table, so that a block let go of is the room of the next.
  static constexpr std::size_t block_size = entry_table::block_bytes / sizeof(file_entry);

  std::vector<std::vector<file_entry>> blocks_;  // each but the last full
  name_list long_names_;                         // when kept, one an entry: entry i has name i
  bool keep_long_names_;
};

}  // namespace vux
