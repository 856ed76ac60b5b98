#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "disk/iso/iso_volume.h"
#include "platform/dos_drive.h"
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
  std::unique_ptr<find_search> open_search(std::span<const std::string> folders) override;
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;

  /// One directory as find first delivers it: its entries, their 8.3 names index for index
  /// (empty for an entry that gets none, which is left out), and the long names.
  struct folder {
    std::vector<iso_entry> entries;
    std::vector<file_entry> shown;
    std::vector<std::string> long_names;
  };

 private:
  std::shared_ptr<const folder> folder_of(const iso_directory& directory);
  std::optional<iso_directory> directory_of(std::span<const std::string> folders);

  std::unique_ptr<iso_volume> volume_;
  local_clock clock_;
  std::unordered_map<std::uint32_t, std::shared_ptr<const folder>> folders_;  // by extent
  // Keyed by the upper-cased folder path, "\"-joined; nothing for a path that leads nowhere.
  std::unordered_map<std::string, std::optional<iso_directory>> resolved_;
};

}  // namespace vux
