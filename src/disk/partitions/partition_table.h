#pragma once

#include <cstdint>
#include <vector>

#include "disk/source/byte_source.h"

namespace vux {

/// True for the MBR partition types of FAT volumes: 01h, 04h, 06h, 0Bh, 0Ch, 0Eh.
bool is_fat_partition_type(std::uint8_t type);

/// What a partition is to DOS: a volume it may read, an extended partition (which holds the
/// logical drives), or a GPT partition of a type DOS does not read.
enum class partition_kind : std::uint8_t { volume, extended, other_gpt_type };

/// One partition of a disk, numbered as DOS users know them: the primary ones of an MBR 1-4
/// by their slot, its logical drives from 5 on in the order of their chain; a GPT's by their
/// entry, from 1. Offsets and sizes in bytes; the partition may reach past the disk's end.
struct disk_partition {
  int number = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  bool fat_type = false;  // its type names a FAT volume: the first such one is the default
  partition_kind kind = partition_kind::volume;
};

/// The partitions of an MBR disk (with the chain of the extended partition followed, every
/// link checked to stay inside the disk and the extended partition, met once, and at most
/// 255 links, so numbers up to 259), or of a GPT disk behind its protective MBR, of up to
/// 4,096 entries (only the EFI system and Microsoft basic data partitions, both of which may
/// hold FAT). Empty for a disk with neither. `with_others` adds the entries that are no volume,
/// so that asking for one can say what it is: the extended partitions of an MBR, and the GPT
/// entries in use of other types (of size 0).
std::vector<disk_partition> read_partitions(const byte_source& disk, bool with_others = false);

}  // namespace vux
