#include "platform/fat/fat_table.h"

#include <algorithm>

namespace vux {
namespace {

constexpr std::uint64_t block_bytes = 64 * 1024;  // holds a whole FAT12
static_assert(block_bytes >= (4086 * 3 + 1) / 2);
constexpr std::size_t max_blocks = 64;  // at most 4 MB kept; past that the cache starts over

}  // namespace

fat_table::fat_table(const fat_image_source& image, const fat_geometry& geometry)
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
  std::uint64_t free = 0;
  for (std::uint32_t cluster = 2; cluster - 2 < geometry_.cluster_count; ++cluster) {
    if (entry(cluster) == 0u) ++free;
  }
  return free;
}

}  // namespace vux
