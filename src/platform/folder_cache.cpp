/*
 * Keeps folder tables in a list ordered by last use, with a map from key to list position, and
 * drops the oldest past either bound.
 */
#include "platform/folder_cache.h"

namespace vux {

std::shared_ptr<const folder_table> folder_cache::find(const std::string& key) {
  const auto found = by_key_.find(key);
  if (found == by_key_.end()) return nullptr;
  // Splicing relinks the node in place, so the iterator held in by_key_ stays valid.
  newest_first_.splice(newest_first_.begin(), newest_first_, found->second);
  return found->second->second;
}

void folder_cache::add(const std::string& key, std::shared_ptr<const folder_table> table) {
  if (const auto found = by_key_.find(key); found != by_key_.end()) {
    names_ -= found->second->second->size();
    newest_first_.erase(found->second);
    by_key_.erase(found);
  }
  names_ += table->size();
  newest_first_.emplace_front(key, std::move(table));
  by_key_[key] = newest_first_.begin();
  // The newest table stays even when it alone exceeds max_names_.
  while (newest_first_.size() > 1 && (newest_first_.size() > max_folders_ || names_ > max_names_)) {
    names_ -= newest_first_.back().second->size();
    by_key_.erase(newest_first_.back().first);
    newest_first_.pop_back();
  }
}

}  // namespace vux
