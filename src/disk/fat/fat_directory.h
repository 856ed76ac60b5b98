#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "disk/fat/fat_boot_sector.h"
#include "disk/fat/fat_long_name.h"
#include "disk/fat/fat_table.h"
#include "disk/source/byte_source.h"
#include "platform/file_entry.h"

namespace vux {

/// One directory entry of a FAT volume, as find first delivers it, and where its data start.
struct fat_entry {
  file_entry entry;
  std::uint32_t first_cluster = 0;  // as stored: 0 for an empty file and in ".." for the root
  std::string long_name;            // the VFAT long name, UTF-8; empty when it has none
};

enum class fat_slot { end, passed_over, entry };

/// Decodes one 32-byte directory slot: `end` for the slot that ends a directory (first byte
/// 0), `passed_over` for a deleted or long-name slot, otherwise `entry` with `out` filled.
/// Names come as stored, but that a backslash, a line feed or a carriage return, which no
/// short name may hold, becomes "_".
fat_slot decode_fat_slot(std::span<const std::uint8_t, 32> slot, fat_kind kind, fat_entry& out);

/// A directory of a volume, named by the first clusters of the directories that lead to it:
/// the root first (0 for the fixed root of FAT12 and FAT16), the directory itself last.
struct fat_directory {
  std::vector<std::uint32_t> clusters;

  bool is_root() const { return clusters.size() == 1; }
};

/// The entries of one directory in slot order, read one cluster (or root sector) at a time,
/// each with the long name that the slots before it give.
/// The walk ends at the first empty slot, at the chain's end, at a cluster number outside
/// the volume, at a cluster met before (a loop), at the first read that fails and after
/// 65,536 slots, the most a FAT directory may have.
class fat_directory_cursor {
 public:
  /// REQUIRES: `image`, `geometry` and `table` outlive the cursor.
  fat_directory_cursor(const byte_source& image, const fat_geometry& geometry, fat_table& table,
                       const fat_directory& directory);

  std::optional<fat_entry> next();

 private:
  bool load_next_chunk();

  const byte_source& image_;
  const fat_geometry& geometry_;
  fat_table& table_;
  bool fixed_root_;
  bool ended_ = false;
  bool started_ = false;
  std::uint32_t cluster_ = 0;      // chains: the cluster in chunk_
  std::uint32_t root_sector_ = 0;  // the fixed root: the sector in chunk_
  std::uint32_t root_slots_left_ = 0;
  std::vector<std::uint8_t> chunk_;
  std::size_t slot_ = 0;
  std::uint32_t slots_read_ = 0;
  std::unordered_set<std::uint32_t> visited_;
  fat_long_name long_name_;
};

}  // namespace vux
