/*
 * An LRU cache in which a list ordered by use owns the keys and tables, and a map of views into
 * those keys finds the list nodes, so both change together.
 */
#include "platform/host/folder_cache.h"

namespace vux {

std::shared_ptr<const folder_table> folder_cache::find(std::string_view key) {
  const auto found = by_key_.find(key);
  if (found == by_key_.end()) return nullptr;
  // Splicing relinks the node without moving its text, so the map's view and iterator stay valid.
  newest_first_.splice(newest_first_.begin(), newest_first_, found->second);
  return found->second->second;
}

void folder_cache::add(std::string_view key, std::shared_ptr<const folder_table> table) {
  std::string owned(key);  // before `key` can be let go, should it be the one kept
  if (const auto found = by_key_.find(key); found != by_key_.end()) {
    const auto kept = found->second;
    names_ -= kept->second->size();
    // Erased before the list node, whose text this map key views.
    by_key_.erase(found);
    newest_first_.erase(kept);
  }
  names_ += table->size();
  newest_first_.emplace_front(std::move(owned), std::move(table));
  by_key_.emplace(newest_first_.front().first, newest_first_.begin());
  // The newest folder stays even when it alone exceeds the name bound.
  while (newest_first_.size() > 1 && (newest_first_.size() > max_folders_ || names_ > max_names_)) {
    names_ -= newest_first_.back().second->size();
    by_key_.erase(newest_first_.back().first);
    newest_first_.pop_back();
  }
}

}  // namespace vux
