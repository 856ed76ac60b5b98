/*
 * Chooses the bytes that a drive shows: the whole disk or a window on one partition. volume_of
 * tries the bare disk first unless a partition is asked for, then goes through the partitions in
 * the order they were read. It gives the disk away only once a volume is found, and otherwise says
 * in words what was missing.
 */
#include "disk/images/disk_volume.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "disk/fat/fat_boot_sector.h"
#include "disk/iso/iso_sectors.h"
#include "disk/partitions/partition_table.h"
#include "disk/source/disk_window.h"

namespace vux {

bool holds_fat_volume(const byte_source& image) { return read_fat_geometry(image).has_value(); }

namespace {

// The 55h AAh that ends every PC boot sector and partition table.
bool has_boot_signature(const byte_source& disk) {
  std::array<std::uint8_t, 2> signature{};
  return disk.read(510, signature) && signature[0] == 0x55 && signature[1] == 0xAA;
}

}  // namespace

opened<byte_source> volume_of(std::unique_ptr<byte_source> disk, std::optional<int> partition) {
  if (!disk) return {nullptr, "cannot be opened, or is no file"};
  if (!partition && (holds_fat_volume(*disk) || holds_iso_descriptors(*disk))) {
    return {std::move(disk), {}};
  }
  const std::vector<disk_partition> partitions = read_partitions(*disk, partition.has_value());
  for (const disk_partition& p : partitions) {
    // With a number asked for, only that partition is looked at, whatever its type; without one,
    // only those of a FAT type.
    if (partition ? p.number != *partition : !p.fat_type) continue;
    const std::string named = "partition " + std::to_string(p.number);
    if (p.kind == partition_kind::extended) {
      return {nullptr, named + " is the extended partition, which holds the logical drives (5 on)"};
    }
    if (p.kind == partition_kind::other_gpt_type) {
      return {nullptr, named + " is neither an EFI system nor a basic data partition"};
    }
    // This window only borrows the disk, which is still needed if the search goes on.
    const std::unique_ptr<byte_source> window = disk_window(*disk, p.offset, p.size);
    // CD-ROM descriptors count only in a partition asked for by number.
    if (!holds_fat_volume(*window) && !(partition && holds_iso_descriptors(*window))) {
      if (partition) return {nullptr, named + " holds no FAT volume"};
      continue;
    }
    // The window returned owns the disk, so the caller has to keep nothing else alive.
    return {disk_window(std::move(disk), p.offset, p.size), {}};
  }
  // A file without a volume, a partition table or even a boot sector's signature is no
  // disk image at all: a text file, say.
  const bool unrecognized = partitions.empty() && !has_boot_signature(*disk);
  if (partition) {
    return {nullptr, "there is no partition " + std::to_string(*partition), unrecognized};
  }
  // A partition was read, so the file is not marked as unrecognized.
  if (!partitions.empty()) return {nullptr, "none of its partitions holds a FAT volume"};
  return {nullptr, "it holds no FAT volume", unrecognized};
}

}  // namespace vux
