/*
 * Resolves folder paths on a FAT volume and lists the folders they lead to. open_search has
 * directory_of walk down from the root one name at a time; a path not yet in resolved_ is looked
 * up in its parent's table from subfolders_of, which reads the directory on first need. Both maps
 * keep their results as long as the drive lives.
 */
#include "platform/fat/fat_drive.h"

#include "platform/ascii.h"

namespace vux {
namespace {

class fat_search final : public find_search {
 public:
  fat_search(std::shared_ptr<fat_volume> volume, const fat_directory& directory)
      : volume_(std::move(volume)), cursor_(volume_->list(directory)) {}

  bool next(file_entry& entry) override {
    std::optional<fat_entry> found = cursor_.next();
    // Cleared before the test for the end, so no long name from the last entry lingers after the
    // search is over.
    long_name_.clear();
    if (!found) return false;
    entry = found->entry;
    long_name_ = std::move(found->long_name);
    return true;
  }

  std::string_view long_name() const override { return long_name_; }

 private:
  std::string long_name_;
  std::shared_ptr<fat_volume> volume_;  // the cursor reads through it
  // Must stay declared after volume_: members are initialized in declaration order, and this one
  // is made from volume_.
  fat_directory_cursor cursor_;
};

bool leads_to_a_folder(const fat_entry& found) {
  const std::string_view name = found.entry.name_view();
  return (found.entry.attribute & attr_directory) != 0 &&
         (found.entry.attribute & attr_volume_label) == 0 && name != "." && name != "..";
}

}  // namespace

std::unique_ptr<fat_drive> fat_drive::open(const std::string& path) {
  std::unique_ptr<fat_volume> volume = fat_volume::open_file(path);
  if (!volume) return nullptr;
  return std::make_unique<fat_drive>(std::move(volume));
}

fat_drive::fat_drive(std::unique_ptr<fat_volume> volume) : volume_(std::move(volume)) {}

const fat_drive::subfolders& fat_drive::subfolders_of(const std::string& key,
                                                      const fat_directory& directory) {
  // The returned reference stays good while more folders are added, since an unordered_map does
  // not move its elements when it grows.
  if (const auto known = subfolders_.find(key); known != subfolders_.end()) return known->second;
  ++directory_reads_;
  subfolders found;
  auto cursor = volume_->list(directory);
  while (const std::optional<fat_entry> entry = cursor.next()) {
    if (!leads_to_a_folder(*entry)) continue;
    std::string name(entry->entry.name_view());
    upper_case_ascii(name);
    found.emplace(std::move(name), *entry);  // of two equal names, the first is the one found
  }
  return subfolders_.emplace(key, std::move(found)).first->second;
}

std::optional<fat_directory> fat_drive::directory_of(std::span<const std::string> folders) {
  fat_directory at = volume_->root();
  std::string key;
  for (const std::string& folder : folders) {
    std::string name = folder;
    upper_case_ascii(name);
    // The root's key is empty, so SUB\DEEP is kept under "\SUB\DEEP".
    std::string child_key = key + '\\' + name;
    auto known = resolved_.find(child_key);
    if (known == resolved_.end()) {
      const subfolders& in_parent = subfolders_of(key, at);
      const auto found = in_parent.find(name);
      std::optional<fat_directory> entered;
      if (found != in_parent.end()) entered = volume_->enter(at, found->second);
      // A failed lookup is stored as well, so asking again for a missing folder reads nothing.
      known = resolved_.emplace(child_key, std::move(entered)).first;
    }
    if (!known->second) return std::nullopt;
    at = *known->second;
    key = std::move(child_key);
  }
  return at;
}

std::unique_ptr<find_search> fat_drive::open_search(std::span<const std::string> folders) {
  const std::optional<fat_directory> directory = directory_of(folders);
  if (!directory) return nullptr;
  return std::make_unique<fat_search>(volume_, *directory);
}

std::optional<disk_space> fat_drive::free_space(std::span<const std::string>) {
  return volume_->free_space();
}

}  // namespace vux
