/*
 * Gathers entries block by block, then copies them into an entry_table, giving back each block
 * once it is copied.
 */
#include "scan/found_entries.h"

#include <new>

namespace vux {

void found_entries::add(const file_entry& entry, std::string_view long_name) {
  if (blocks_.empty() || blocks_.back().size() == block_size) {
    std::vector<file_entry> block;
    block.reserve(block_size);
    blocks_.push_back(std::move(block));
  }
  // An empty name is added too: skipping it would shift every later name onto the wrong entry in
  // make_table, which pairs them by index.
  if (keep_long_names_ && !long_names_.add(long_name)) throw std::bad_alloc();
  blocks_.back().push_back(entry);
}

entry_table found_entries::make_table() {
  entry_table table;
  std::size_t at = 0;
  for (std::vector<file_entry>& block : blocks_) {
    for (const file_entry& entry : block) {
      table.add(entry, keep_long_names_ ? long_names_[at] : std::string_view());
      ++at;
    }
    block = std::vector<file_entry>();  // its room goes back, which "= {}" would keep
  }
  blocks_.clear();
  long_names_ = {};
  return table;
}

}  // namespace vux
