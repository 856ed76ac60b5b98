#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "disk/fat/fat_volume.h"
#include "platform/dos_drive.h"
#include "platform/folder_walk.h"

namespace vux {

/// A drive over a FAT volume in a disk image, read-only. Its current directory is its root.
/// Folders are found by their 8.3 names, else by their long names, without regard to the
/// case of a-z. Each folder
/// found is a node of the walk (platform/folder_walk.h), with its subdirectories once they
/// are read, so that a tree walk reads every directory of the volume a bounded number of
/// times; past the walk's bounds, all but the path walked last are let go.
class fat_drive final : public dos_drive {
 public:
  explicit fat_drive(std::unique_ptr<fat_volume> volume);

  /// Delivers the folder's entries in slot order as stored: "." and ".." where the folder
  /// holds them, the volume label in the root.
  std::unique_ptr<find_search> open_search(std::string_view path, find_detail detail) override;

  /// The volume's figures, whatever the folder: an image is one volume.
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;

  /// How many times a directory has been read to find a folder in it.
  int directory_reads() const { return directory_reads_; }

 private:
  using subfolder_map = std::map<std::string, fat_entry>;  // by upper-cased name
  struct subfolder_maps {
    subfolder_map by_short_name;
    subfolder_map by_long_name;  // those that have a long name
  };
  struct folder_node {
    std::uint32_t cluster;                     // the folder's first cluster (0: a fixed root)
    std::optional<subfolder_maps> subfolders;  // once read; weighed by their number
  };
  using walk = folder_walk<folder_node>;
  struct walk_steps;

  // Walks the chain to the folder of the folder path `path`. False when a name leads nowhere.
  bool walk_to(std::string_view path);

  std::shared_ptr<fat_volume> volume_;
  walk walk_;
  fat_directory directory_;  // the chain's deepest folder: a cluster a level, root first
  int directory_reads_ = 0;
};

}  // namespace vux
