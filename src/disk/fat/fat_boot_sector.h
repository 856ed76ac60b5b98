#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "disk/source/byte_source.h"

namespace vux {

enum class fat_kind { fat12, fat16, fat32 };

/// Where the parts of one FAT volume lie in its image, in bytes from the volume's start, all
/// checked against the image: everything up to the data area lies within it. Data clusters
/// are numbered 2 to cluster_count + 1.
struct fat_geometry {
  fat_kind kind = fat_kind::fat12;
  std::uint32_t bytes_per_sector = 0;
  std::uint32_t sectors_per_cluster = 0;
  std::uint32_t cluster_count = 0;
  std::uint64_t fat_offset = 0;    // the FAT in use
  std::uint64_t root_offset = 0;   // the fixed root of FAT12 and FAT16
  std::uint32_t root_entries = 0;  // slots in that fixed root
  std::uint32_t root_cluster = 0;  // FAT32; not checked here, it may be out of range
  std::uint64_t data_offset = 0;   // cluster 2

  std::uint32_t cluster_bytes() const { return bytes_per_sector * sectors_per_cluster; }
  bool is_cluster(std::uint32_t cluster) const {
    return cluster >= 2 && cluster - 2 < cluster_count;
  }
  /// REQUIRES: is_cluster(cluster).
  std::uint64_t cluster_offset(std::uint32_t cluster) const {
    return data_offset + std::uint64_t{cluster - 2} * cluster_bytes();
  }
};

/// The bytes that the FAT entries of `entries` clusters take.
std::uint64_t fat_entry_bytes(fat_kind kind, std::uint64_t entries);

/// Reads the boot sector that starts an image of `image_size` bytes, the volume. Nothing
/// when a field is out of its range or the volume's reserved sectors, FATs and fixed root do
/// not fit the image.
std::optional<fat_geometry> read_boot_sector(std::span<const std::uint8_t, 512> sector,
                                             std::uint64_t image_size);

/// The geometry of a floppy of DOS 1.x's kind, which has no parameter block: the one standard
/// geometry (160, 180, 320 or 360 KB; 720 KB or 1.2 MB) that an image of `image_size` bytes
/// has when its first FAT begins with `fat_start`, the media byte and two bytes 0xFF. Nothing
/// when they name none.
std::optional<fat_geometry> bare_floppy_geometry(std::uint64_t image_size,
                                                 std::span<const std::uint8_t, 3> fat_start);

/// The geometry of the volume that `image` is: by its boot sector, or, when that holds no
/// valid parameter block, by bare_floppy_geometry. Nothing when neither gives one.
std::optional<fat_geometry> read_fat_geometry(const byte_source& image);

}  // namespace vux
