/*
 * Finds folders by path on a FAT volume and opens searches in them. The generic walk asks
 * walk_steps for each name and tells it when to go down or back up, and directory_ is kept in step
 * with it. A search lists whatever directory_ the walk has left, so walk_to has to succeed first.
 * Subfolders are read once per folder and then answered from memory, until the walk lets them go.
 */
#include "disk/fat/fat_drive.h"

#include <variant>

#include "platform/ascii.h"

namespace vux {
namespace {

// Folders kept beside the chain's, and subdirectories read and kept, before all but the
// chain are let go.
constexpr walk_bounds kept{1 << 16, 1 << 20};

class fat_search final : public find_search {
 public:
  fat_search(std::shared_ptr<fat_volume> volume, const fat_directory& directory)
      : volume_(std::move(volume)),
        cursor_(volume_->list(directory)),
        key_{0, directory.clusters.empty() ? 0 : directory.clusters.back()} {}

  bool next(file_entry& entry) override {
    std::optional<fat_entry> found = cursor_.next();
    // Cleared before the end is tested, so no earlier name remains once the search is over.
    long_name_.clear();
    if (!found) return false;
    entry = found->entry;
    long_name_ = std::move(found->long_name);
    return true;
  }

  std::string_view long_name() const override { return long_name_; }
  std::optional<folder_key> key() const override { return key_; }

 private:
  std::string long_name_;
  // It must be declared before cursor_, which is initialized from it, and sharing it keeps the
  // volume alive as long as the search.
  std::shared_ptr<fat_volume> volume_;  // the cursor reads through it
  fat_directory_cursor cursor_;
  folder_key key_;  // the folder's first cluster
};

bool leads_to_a_folder(const fat_entry& found) {
  const std::string_view name = found.entry.name_view();
  return (found.entry.attribute & attr_directory) != 0 &&
         (found.entry.attribute & attr_volume_label) == 0 && name != "." && name != "..";
}

}  // namespace

fat_drive::fat_drive(std::unique_ptr<fat_volume> volume)
    : volume_(std::move(volume)),
      walk_(folder_node{volume_->root().clusters.front(), std::nullopt}, {}, kept),
      directory_(volume_->root()) {}

// The walk's questions, answered from the volume's directories.
struct fat_drive::walk_steps {
  fat_drive& drive;

  std::optional<folder_node> find(std::string_view name) {
    folder_node& parent = drive.walk_.deepest();
    if (!parent.subfolders) {
      ++drive.directory_reads_;
      subfolder_maps found;
      auto cursor = drive.volume_->list(drive.directory_);
      while (const std::optional<fat_entry> entry = cursor.next()) {
        if (!leads_to_a_folder(*entry)) continue;
        // Of two equal names, the first is the one found.
        found.by_short_name.emplace(upper_cased(entry->entry.name_view()), *entry);
        if (!entry->long_name.empty()) {
          found.by_long_name.emplace(upper_cased(entry->long_name), *entry);
        }
      }
      // Both maps are counted, so a folder with a short and a long name weighs two.
      drive.walk_.weigh(found.by_short_name.size() + found.by_long_name.size());
      parent.subfolders = std::move(found);
    }
    // The 8.3 name first, as DOS finds it; else the long name the user sees.
    const std::string folded = upper_cased(name);
    const subfolder_map& by_short = parent.subfolders->by_short_name;
    const subfolder_map& by_long = parent.subfolders->by_long_name;
    auto found = by_short.find(folded);
    if (found == by_short.end()) found = by_long.find(folded);
    fat_directory& directory = drive.directory_;
    if (found == by_short.end() || found == by_long.end() ||
        !drive.volume_->enter_in_place(directory, found->second)) {
      return std::nullopt;
    }
    // enter_in_place has put the child's cluster at the end of `directory`; it is copied into the
    // node before being taken off again, since find must leave the position unchanged.
    folder_node child{directory.clusters.back(), std::nullopt};
    directory.clusters.pop_back();  // enter takes the step
    return child;
  }

  std::monostate enter(walk::node_id node) {
    drive.directory_.clusters.push_back(drive.walk_.node(node).cluster);
    return {};
  }

  // directory_ holds one cluster for each level, so shortening it to the walk's depth drops the
  // folders that were left.
  void cut() { drive.directory_.clusters.resize(drive.walk_.levels()); }

  // Keeps the cluster but not the subfolder maps, so the folder is read again when next asked.
  folder_node kept(const folder_node& node) { return {node.cluster, std::nullopt}; }
};

bool fat_drive::walk_to(std::string_view path) {
  walk_steps steps{*this};
  return walk_.walk_to(path, steps);
}

std::unique_ptr<find_search> fat_drive::open_search(std::string_view path, find_detail) {
  if (!walk_to(path)) return nullptr;
  return std::make_unique<fat_search>(volume_, directory_);
}

std::optional<disk_space> fat_drive::free_space(std::span<const std::string>) {
  return volume_->free_space();
}

}  // namespace vux
