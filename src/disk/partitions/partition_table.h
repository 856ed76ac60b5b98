#pragma once

#include <cstdint>
#include <vector>

#include "disk/source/byte_source.h"

namespace vux {

/// True for the MBR partition types of FAT volumes: 01h, 04h, 06h, 0Bh, 0Ch, 0Eh.
bool is_fat_partition_type(std::uint8_t type);

/// One partition of a disk, numbered as DOS users know them: the primary ones of an MBR 1-4
/// by their slot, its logical drives from 5 on in the order of their chain; a GPT's by their
/// entry, from 1. Offsets and sizes in bytes; the partition may reach past the disk's end.
struct disk_partition {
  int number = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  bool fat_type = false;  // its type names a FAT volume: the first such one is the default
};

/// The partitions of an MBR disk (with the chain of the extended partition followed, every
/// link checked to stay inside the disk and the extended partition, met once, and at most
/// 255 links), or of a GPT disk behind its protective MBR (only the EFI system and Microsoft
/// basic data partitions, both of which may hold FAT). Empty for a disk with neither.
std::vector<disk_partition> read_partitions(const byte_source& disk);

}  // namespace vux
