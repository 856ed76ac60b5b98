#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "disk/fat/fat_boot_sector.h"
#include "disk/source/byte_source.h"

namespace vux {

/// The file allocation table of one volume, read through a cache of large blocks so that
/// walking chains and counting free clusters costs few reads.
class fat_table {
 public:
  /// REQUIRES: `image` outlives the table; `geometry` came from it.
  fat_table(const byte_source& image, const fat_geometry& geometry);

  /// The cluster that follows `cluster` in its chain; nothing at the chain's end, for a
  /// marker (end, bad, free, reserved) or a number outside the volume, or when the FAT
  /// cannot be read. REQUIRES: geometry.is_cluster(cluster).
  std::optional<std::uint32_t> next_cluster(std::uint32_t cluster);

  /// The clusters whose FAT entry is 0 (free). A large FAT16 or FAT32 is read on several
  /// threads where the image allows concurrent reads.
  std::uint64_t count_free_clusters();

 private:
  // The same for a FAT16 or FAT32, whose entries are words of which `mask` counts.
  template <class Word>
  std::uint64_t count_free_in_words(Word mask);
  // The same for the `count` clusters from `first`, one entry at a time.
  std::uint64_t count_free_entries(std::uint32_t first, std::uint32_t count);
  std::optional<std::uint32_t> entry(std::uint32_t cluster);
  const std::vector<std::uint8_t>* block(std::uint64_t index);

  const byte_source& image_;
  fat_geometry geometry_;
  std::uint64_t fat_bytes_;  // what the clusters' entries take, all inside the image
  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> blocks_;
  std::uint64_t last_index_ = 0;
  const std::vector<std::uint8_t>* last_block_ = nullptr;
  std::optional<std::uint64_t> unreadable_;  // the block whose read failed last
};

}  // namespace vux
