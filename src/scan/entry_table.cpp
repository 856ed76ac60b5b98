#include "scan/entry_table.h"

#include <limits>
#include <new>

namespace vux {

void entry_table::add(const file_entry& entry, std::string_view long_name) {
  // Places and long-name numbers take 32 bits, so that they fit beside the entry's 64-bit size.
  if (size_ == std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  // Room first: what can throw comes before anything changes.
  if (blocks_.empty() || blocks_.back().size() == block_size) {
    std::vector<listed_entry> block;
    block.reserve(block_size);
    blocks_.push_back(std::move(block));
  }
  listed_entry listed{entry, static_cast<std::uint32_t>(size_), 0};
  if (!long_name.empty()) {
    if (!long_names_.add(long_name)) throw std::bad_alloc();
    listed.long_name = static_cast<std::uint32_t>(long_names_.size());
  }
  blocks_.back().push_back(listed);
  ++size_;
}

}  // namespace vux
