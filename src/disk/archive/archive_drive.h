#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "disk/archive/packed_file.h"
#include "platform/dos_drive.h"
#include "platform/folder_walk.h"
#include "platform/local_clock.h"

namespace vux {

/// The folders and files of an archive as a tree: each item placed by the parts of its
/// path, the folders that paths imply made where the archive records none.
struct archive_tree {
  struct node {
    std::string name;  // the stored name of this part of the path
    std::uint32_t parent = 0;
    bool directory = false;
    bool read_only = false;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;
    std::optional<std::size_t> item;      // the archive's item; nothing for an implied folder
    std::vector<std::uint32_t> children;  // of a folder, in the archive's order
  };
  std::vector<node> nodes;  // the root first

  /// The tree of `items`: "/" and "\" part a path, empty and "." parts are dropped, and an
  /// item whose path holds ".." or leads through a file, or whose name is taken in its
  /// folder already, is left out.
  static archive_tree of(const std::vector<archive_item>& items);
};

/// A ZIP or 7z archive as a drive of its own, as DOS sees a host folder: 8.3 aliases by the
/// host names' rule, the stored names as long names, sizes, dates in local time, the
/// archive's read-only files read-only, names that begin with a dot hidden; "." and ".."
/// below the root; the archive's size as the total and no free space.
class archive_drive final : public dos_drive {
 public:
  archive_drive(archive_tree tree, std::uint64_t archive_size);

  std::unique_ptr<find_search> open_search(std::string_view path, find_detail detail) override;
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;

  /// The node of the file or folder `path` (a folder path, its last part a file's name as
  /// the drive names it) leads to; nothing when there is none.
  std::optional<std::uint32_t> node_of(std::string_view path);
  const archive_tree& tree() const { return tree_; }

  /// One folder as find first delivers it, and its entries by their names folded (a-z as
  /// A-Z): the 8.3 names, then the stored ones.
  struct folder {
    std::vector<file_entry> shown;
    std::vector<std::uint32_t> nodes;  // each entry's node; the root's for "." and ".."
    std::unordered_map<std::string, std::uint32_t> by_short_name, by_stored_name;
  };

 private:
  struct folder_node {
    std::uint32_t node = 0;
    std::shared_ptr<const folder> listed;
  };
  using walk = folder_walk<folder_node>;
  struct walk_steps;

  std::shared_ptr<const folder> listed(folder_node& node);
  // The child of folder `folder` that `name` names: its 8.3 name first, then its stored one.
  std::optional<std::uint32_t> child_named(folder_node& folder, std::string_view name);

  archive_tree tree_;
  std::uint64_t archive_size_;
  local_clock clock_;
  walk walk_;
};

}  // namespace vux
