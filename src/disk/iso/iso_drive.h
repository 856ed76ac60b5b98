#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/iso/iso_volume.h"
#include "platform/dos_drive.h"
#include "platform/folder_walk.h"
#include "platform/local_clock.h"
#include "platform/short_names.h"

namespace vux {

/// A drive over an ISO 9660 volume, as DOS sees a CD-ROM: 8.3 names (the stored names,
/// aliased by the host files' rule where they are not valid 8.3 names), the directory and
/// hidden bits, every file read-only, recording dates in local time, the volume identifier
/// as the label, no free space and 2,048-byte clusters. Its current directory is its root.
class iso_drive final : public dos_drive {
 public:
  explicit iso_drive(std::unique_ptr<iso_volume> volume);

  /// Delivers the volume label first in the root, "." and ".." first below it.
  std::unique_ptr<find_search> open_search(std::string_view path, find_detail detail) override;
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;

  /// One directory as find first delivers it: its entries, their 8.3 names index for index
  /// (empty for an entry that gets none, which is left out), and the long names.
  struct folder {
    std::vector<iso_entry> entries;
    std::vector<file_entry> shown;
    std::vector<std::string> long_names;
  };

 private:
  // Each directory met is a node of the walk (platform/folder_walk.h), with its entries once
  // listed, weighed by their number.
  struct folder_node {
    iso_directory directory;  // its path left empty: directory_ holds the chain's
    std::shared_ptr<const folder> listed;
  };
  using walk = folder_walk<folder_node>;
  struct walk_steps;

  // Walks the chain to the folder of the folder path `path`. False when a name leads nowhere.
  bool walk_to(std::string_view path);
  // The entries of the chain's deepest directory, listed now when they were not.
  std::shared_ptr<const folder> deepest_folder();

  std::unique_ptr<iso_volume> volume_;
  local_clock clock_;
  walk walk_;
  iso_directory directory_;  // the chain's deepest directory, with the extents that lead to it
};

}  // namespace vux
