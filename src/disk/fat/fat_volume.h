#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "disk/fat/fat_boot_sector.h"
#include "disk/fat/fat_directory.h"
#include "disk/fat/fat_table.h"
#include "disk/source/byte_source.h"
#include "platform/dos_files.h"

namespace vux {

/// A FAT12, FAT16 or FAT32 volume in a disk image, read-only. Directories are read afresh
/// on every walk; nothing is ever written.
class fat_volume {
 public:
  /// The volume that `image` is; nothing when it starts with no valid boot sector, which
  /// makes the drive an invalid one. Partitions are found before, by whoever opens the image.
  static std::unique_ptr<fat_volume> open(std::unique_ptr<byte_source> image);

  fat_volume(const fat_volume&) = delete;
  fat_volume& operator=(const fat_volume&) = delete;

  const fat_geometry& geometry() const { return geometry_; }

  fat_directory root() const;

  /// A walk over the entries of `directory`. REQUIRES: the volume outlives the cursor.
  fat_directory_cursor list(const fat_directory& directory);

  /// The subdirectory `name` (an 8.3 name, compared without regard to the case of a-z) of
  /// `parent`; "." is `parent` itself and ".." the directory it was reached from (the root's
  /// is the root). Nothing when there is none, when its first cluster lies outside the
  /// volume, when it is one of the directories that lead to it, or when another entry has
  /// led to it before: a directory has one parent, so a cross-linked one is entered by the
  /// first way found only, and no walk of the tree can grow beyond the volume's directories.
  std::optional<fat_directory> lookup_directory(const fat_directory& parent, std::string_view name);

  /// The directory that `entry`, delivered by a walk of `parent`, names; the same checks
  /// and answers as `lookup_directory`, without reading `parent` again.
  std::optional<fat_directory> enter(const fat_directory& parent, const fat_entry& entry);

  /// The same, `directory` walking on in place, so that a deep path is not copied at every
  /// level: false, with `directory` as it was, where enter gives nothing.
  bool enter_in_place(fat_directory& directory, const fat_entry& entry);

  /// Total and free clusters (free ones counted in the FAT), bytes per sector and sectors
  /// per cluster. Counted once, since the volume does not change.
  disk_space free_space();

 private:
  fat_volume(std::unique_ptr<byte_source> image, const fat_geometry& geometry);
  std::optional<fat_directory> step_to_dot(const fat_directory& parent,
                                           std::string_view name) const;

  std::unique_ptr<byte_source> image_;
  fat_geometry geometry_;
  fat_table table_;
  std::optional<std::uint64_t> free_clusters_;
  // The first cluster of each directory entered so far, with the parent and name it was
  // entered by.
  std::unordered_map<std::uint32_t, std::pair<std::uint32_t, std::string>> entered_by_;
};

}  // namespace vux
