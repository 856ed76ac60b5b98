#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/dos_drive.h"
#include "platform/fat/fat_volume.h"

namespace vux {

/// A drive over a FAT volume in a disk image, read-only. Its current directory is its root.
/// Folders are found by their 8.3 names, without regard to the case of a-z; each folder
/// resolved is kept by its path, and each folder's subdirectories are read once, so a tree
/// walk reads every directory of the volume a bounded number of times.
class fat_drive final : public dos_drive {
 public:
  /// The drive over the image file (or block device) at `path`; nothing when it holds no
  /// FAT volume that can be read.
  static std::unique_ptr<fat_drive> open(const std::string& path);

  explicit fat_drive(std::unique_ptr<fat_volume> volume);

  /// Delivers the folder's entries in slot order as stored: "." and ".." where the folder
  /// holds them, the volume label in the root.
  std::unique_ptr<find_search> open_search(std::span<const std::string> folders) override;

  /// The volume's figures, whatever the folder: an image is one volume.
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;

  /// How many times a directory has been read to find a folder in it.
  int directory_reads() const { return directory_reads_; }

 private:
  using subfolders = std::map<std::string, fat_entry>;  // by upper-cased 8.3 name

  std::optional<fat_directory> directory_of(std::span<const std::string> folders);
  const subfolders& subfolders_of(const std::string& key, const fat_directory& directory);

  std::shared_ptr<fat_volume> volume_;
  // Keyed by the upper-cased folder path, "\"-joined; nothing for a path that leads nowhere.
  std::unordered_map<std::string, std::optional<fat_directory>> resolved_;
  std::unordered_map<std::string, subfolders> subfolders_;
  int directory_reads_ = 0;
};

}  // namespace vux
