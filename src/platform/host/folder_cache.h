#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/host/folder_table.h"

namespace vux {

/// The folders of one drive read last, by their host path below the drive's root, so that a
/// tree walk, which names every folder through all its parents, reads each folder once. Holds
/// at most `max_folders` folders, and no more than `max_names` names but in the newest one.
class folder_cache {
 public:
  folder_cache(std::size_t max_folders, std::size_t max_names)
      : max_folders_(max_folders), max_names_(max_names) {}

  /// The folder kept under `key`, which becomes the newest; null when none is.
  std::shared_ptr<const folder_table> find(std::string_view key);

  /// Keeps `table` under `key` as the newest, letting the oldest go past the bounds.
  void add(std::string_view key, std::shared_ptr<const folder_table> table);

 private:
  using entry = std::pair<std::string, std::shared_ptr<const folder_table>>;

  std::size_t max_folders_;
  std::size_t max_names_;
  std::size_t names_ = 0;
  std::list<entry> newest_first_;
  // Keyed by the text held in the list.
  std::unordered_map<std::string_view, std::list<entry>::iterator> by_key_;
};

}  // namespace vux
