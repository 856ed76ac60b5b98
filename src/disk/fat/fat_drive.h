#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "disk/fat/fat_volume.h"
#include "platform/dos_drive.h"
#include "platform/folder_path.h"

namespace vux {

/// A drive over a FAT volume in a disk image, read-only. Its current directory is its root.
/// Folders are found by their 8.3 names, without regard to the case of a-z. Each folder
/// found is kept as a node below the folder it was found in, with its subdirectories once
/// they are read, so that a tree walk reads every directory of the volume a bounded number
/// of times and what is kept of a path grows with its depth; past a bound on nodes, all but
/// the path walked last are let go.
class fat_drive final : public dos_drive {
 public:
  explicit fat_drive(std::unique_ptr<fat_volume> volume);

  /// Delivers the folder's entries in slot order as stored: "." and ".." where the folder
  /// holds them, the volume label in the root.
  std::unique_ptr<find_search> open_search(std::span<const std::string> folders) override;
  std::unique_ptr<find_search> open_search_at(std::string_view path, find_detail detail) override;

  /// The volume's figures, whatever the folder: an image is one volume.
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;

  /// How many times a directory has been read to find a folder in it.
  int directory_reads() const { return directory_reads_; }

 private:
  using subfolder_map = std::map<std::string, fat_entry>;  // by upper-cased 8.3 name
  struct folder_node {
    std::uint32_t cluster;                    // the folder's first cluster (0: a fixed root)
    std::optional<subfolder_map> subfolders;  // once read
  };

  // Walks the chain to the folder of the folder path `path`. False when a name leads nowhere.
  bool walk_to(std::string_view path);
  // The node that `upper`, an upper-cased name, leads to from the chain's deepest folder.
  std::optional<std::uint32_t> child_of(const std::string& upper);
  // Lets go of every node but those of the chain.
  void forget_nodes();

  std::shared_ptr<fat_volume> volume_;
  std::vector<folder_node> nodes_;  // node 0 is the root
  // The node an upper-cased name leads to in the folder of a node; -1: none.
  std::unordered_map<name_in_node, std::int64_t, name_in_node_hash> children_;
  std::size_t subfolders_kept_ = 0;
  folder_chain<std::uint32_t> chain_;  // the node of each folder
  fat_directory directory_;            // the chain's deepest folder: a cluster a level, root first
  int directory_reads_ = 0;
};

}  // namespace vux
