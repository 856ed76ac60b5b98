#include "disk/fat/fat_table.h"

#include <algorithm>
#include <bit>
#include <span>

namespace vux {
namespace {

constexpr std::uint64_t block_bytes = 64 * 1024;  // holds a whole FAT12
static_assert(block_bytes >= (4086 * 3 + 1) / 2);
constexpr std::size_t max_blocks = 64;  // at most 4 MB kept; past that the cache starts over

// The FAT16 or FAT32 entries of clusters 2 to `clusters` + 1 at `fat_offset` that are free (0
// once masked), read in pieces of 128 KB, which stay in the processor's cache between the
// read and the count, and counted a word at a time in a loop that the compiler makes vector
// code of. A read that fails is left to `one_by_one` (first cluster, count).
template <class Word, class OneByOne>
std::uint64_t count_free_words(const byte_source& image, std::uint64_t fat_offset,
                               std::uint32_t clusters, Word mask, OneByOne&& one_by_one) {
  constexpr std::uint64_t chunk_words = (1 << 17) / sizeof(Word);
  std::vector<Word> chunk(chunk_words);
  std::uint64_t free = 0;
  const std::uint64_t end = std::uint64_t{clusters} + 2;
  for (std::uint64_t first = 2; first < end; first += chunk_words) {
    const std::uint64_t words = std::min(chunk_words, end - first);
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(chunk.data()),
                                        words * sizeof(Word));
    if (!image.read(fat_offset + first * sizeof(Word), bytes)) {
      free += one_by_one(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(words));
      continue;
    }
    if constexpr (std::endian::native != std::endian::little) {
      for (Word& word : chunk) {
        if constexpr (sizeof(Word) == 2) word = __builtin_bswap16(word);
        if constexpr (sizeof(Word) == 4) word = __builtin_bswap32(word);
      }
    }
    for (std::uint64_t i = 0; i < words; ++i) free += (chunk[i] & mask) == 0 ? 1u : 0u;
  }
  return free;
}

}  // namespace

fat_table::fat_table(const byte_source& image, const fat_geometry& geometry)
    : image_(image),
      geometry_(geometry),
      fat_bytes_(fat_entry_bytes(geometry.kind, std::uint64_t{geometry.cluster_count} + 2)) {}

const std::vector<std::uint8_t>* fat_table::block(std::uint64_t index) {
  if (last_block_ != nullptr && last_index_ == index) return last_block_;
  auto found = blocks_.find(index);
  if (found == blocks_.end()) {
    const std::uint64_t start = index * block_bytes;
    if (start >= fat_bytes_) return nullptr;
    std::vector<std::uint8_t> bytes(std::min(block_bytes, fat_bytes_ - start));
    if (!image_.read(geometry_.fat_offset + start, bytes)) return nullptr;
    if (blocks_.size() >= max_blocks) blocks_.clear();
    found = blocks_.emplace(index, std::move(bytes)).first;
  }
  last_index_ = index;
  last_block_ = &found->second;
  return last_block_;
}

std::optional<std::uint32_t> fat_table::entry(std::uint32_t cluster) {
  const std::uint64_t width = geometry_.kind == fat_kind::fat32 ? 4 : 2;
  const std::uint64_t at =
      geometry_.kind == fat_kind::fat12 ? cluster + cluster / 2 : std::uint64_t{cluster} * width;
  const auto* bytes = block(at / block_bytes);
  if (bytes == nullptr) return std::nullopt;
  const std::uint64_t offset = at % block_bytes;
  // Never split between blocks: FAT16 and FAT32 entries are aligned, and a whole FAT12 fits
  // in the first block.
  if (offset + width > bytes->size()) return std::nullopt;
  std::uint32_t value = 0;
  for (std::uint64_t i = 0; i < width; ++i) {
    value |= std::uint32_t{(*bytes)[offset + i]} << (8 * i);
  }
  switch (geometry_.kind) {
    case fat_kind::fat12: return (cluster & 1) != 0 ? value >> 4 : value & 0x0FFF;
    case fat_kind::fat16: return value;
    case fat_kind::fat32: return value & 0x0FFFFFFF;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> fat_table::next_cluster(std::uint32_t cluster) {
  const auto next = entry(cluster);
  // Markers (end, bad, reserved) all lie above the last cluster of a valid volume.
  if (!next || !geometry_.is_cluster(*next)) return std::nullopt;
  return next;
}

std::uint64_t fat_table::count_free_clusters() {
  const auto one_by_one = [this](std::uint32_t first, std::uint32_t count) {
    return count_free_entries(first, count);
  };
  switch (geometry_.kind) {
    // A FAT12 has at most 4,084 clusters, and its entries straddle bytes.
    case fat_kind::fat12: return count_free_entries(2, geometry_.cluster_count);
    case fat_kind::fat16:
      return count_free_words<std::uint16_t>(image_, geometry_.fat_offset, geometry_.cluster_count,
                                             0xFFFF, one_by_one);
    case fat_kind::fat32:
      return count_free_words<std::uint32_t>(image_, geometry_.fat_offset, geometry_.cluster_count,
                                             0x0FFFFFFF, one_by_one);
  }
  return 0;
}

std::uint64_t fat_table::count_free_entries(std::uint32_t first, std::uint32_t count) {
  std::uint64_t free = 0;
  for (std::uint32_t cluster = first; cluster - first < count; ++cluster) {
    if (entry(cluster) == 0u) ++free;
  }
  return free;
}

}  // namespace vux
