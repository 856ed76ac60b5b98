/*
 * Finds the FAT volume on a disk, either the bare disk or a partition, and returns it as a source
 * that owns the disk. The boot sector check serves both for the disk and for each window tried.
 */
#include "disk/images/fat_partition.h"

#include <array>

#include "disk/fat/fat_boot_sector.h"
#include "disk/partitions/partition_table.h"
#include "disk/source/disk_window.h"

namespace vux {

bool holds_fat_volume(const byte_source& image) {
  std::array<std::uint8_t, 512> sector{};
  return image.read(0, sector) && read_boot_sector(sector, 0, image.size()).has_value();
}

volume_bytes fat_volume_of(std::unique_ptr<byte_source> disk, std::optional<int> partition) {
  if (!partition && holds_fat_volume(*disk)) return {std::move(disk), {}};
  const std::vector<disk_partition> partitions = read_partitions(*disk);
  for (const disk_partition& p : partitions) {
    if (partition ? p.number != *partition : !p.fat_type) continue;
    // Tried through a window that borrows the disk, so the next partition can still be read if
    // this one fails.
    if (!holds_fat_volume(*disk_window(*disk, p.offset, p.size))) {
      if (partition) {
        return {nullptr, "partition " + std::to_string(*partition) + " holds no FAT volume"};
      }
      continue;
    }
    return {disk_window(std::move(disk), p.offset, p.size), {}};
  }
  // Reached with a number only when no partition bears it.
  if (partition) return {nullptr, "there is no partition " + std::to_string(*partition)};
  return {nullptr, partitions.empty() ? "it holds no FAT volume"
                                      : "none of its partitions holds a FAT volume"};
}

}  // namespace vux
