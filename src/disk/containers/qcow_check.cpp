#include "disk/containers/qcow_check.h"

#include <array>
#include <vector>

#include "disk/source/byte_order.h"

namespace vux {
namespace {

constexpr std::uint64_t max_entries = std::uint64_t{1} << 24;
constexpr std::uint64_t offset_mask = 0x00FFFFFFFFFFFE00;
constexpr std::uint64_t compressed_bit = std::uint64_t{1} << 62;
// Bits that qemu never sets: those of an L1 entry but the offset and the copied flag, and
// those of an L2 entry that holds no compressed run but the offset, the flags and, from
// version 3 on, the zero flag. libqcow reads an offset with them set as it stands, off the
// cluster's boundary and past what it makes room for.
constexpr std::uint64_t l1_reserved = 0x7F000000000001FF;
constexpr std::uint64_t l2_reserved = 0x3F000000000001FE;
constexpr std::uint64_t zero_bit = 1;
constexpr std::uint64_t dirty_feature = 1;

}  // namespace

std::optional<std::string> qcow_damage(const byte_source& file) {
  const std::string damaged = "a damaged QCOW image";
  std::array<std::uint8_t, 104> header{};
  if (!file.read(0, std::span(header).first(72))) return damaged;
  const std::uint64_t version = read_be32(header, 4);
  if (version != 2 && version != 3)
    return "a QCOW image of version " + std::to_string(version) + ", which vux does not read";
  if (version == 3) {
    if (!file.read(0, header)) return damaged;
    if ((read_be64(header, 72) & ~dirty_feature) != 0) {
      return "a QCOW image with features that vux does not read";
    }
  }
  const std::uint64_t cluster_bits = read_be32(header, 20);
  if (cluster_bits < 9 || cluster_bits > 21) return damaged;
  const std::uint64_t cluster = std::uint64_t{1} << cluster_bits;
  const std::uint64_t l2_entries = cluster / 8;
  const std::uint64_t disk_size = read_be64(header, 24);
  const std::uint64_t l1_size = read_be32(header, 36);
  const std::uint64_t l1_offset = read_be64(header, 40);
  const std::uint64_t size = file.size();
  if (disk_size > (std::uint64_t{1} << 50) || l1_size > max_entries ||
      l1_size * l2_entries * cluster < disk_size || !lies_within(l1_offset, l1_size * 8, size)) {
    return damaged;
  }
  std::vector<std::uint8_t> l1(static_cast<std::size_t>(l1_size * 8));
  if (!file.read(l1_offset, l1)) return damaged;
  std::vector<std::uint8_t> l2(static_cast<std::size_t>(cluster));
  std::uint64_t checked = 0;
  // Compressed runs are told apart from their size by this many bits of the entry.
  const std::uint64_t run_shift = 62 - (cluster_bits - 8);
  for (std::size_t i = 0; i < l1.size(); i += 8) {
    const std::uint64_t l1_entry = read_be64(l1, i);
    const std::uint64_t l2_offset = l1_entry & offset_mask;
    if ((l1_entry & l1_reserved) != 0 || (l2_offset & (cluster - 1)) != 0) return damaged;
    if (l2_offset == 0) continue;
    if ((checked += l2_entries) > max_entries) return "a QCOW image too large for vux to check";
    if (!lies_within(l2_offset, cluster, size) || !file.read(l2_offset, l2)) return damaged;
    for (std::size_t j = 0; j < l2.size(); j += 8) {
      const std::uint64_t entry = read_be64(l2, j);
      if ((entry & compressed_bit) != 0) {
        const std::uint64_t at = entry & ((std::uint64_t{1} << run_shift) - 1);
        const std::uint64_t sectors =
            ((entry >> run_shift) & ((std::uint64_t{1} << (cluster_bits - 8)) - 1)) + 1;
        if (!lies_within(at, sectors * 512 - (at & 511), size)) return damaged;
      } else if ((entry & l2_reserved) != 0 || (version < 3 && (entry & zero_bit) != 0) ||
                 ((entry & offset_mask) & (cluster - 1)) != 0 ||
                 ((entry & offset_mask) != 0 && !lies_within(entry & offset_mask, cluster, size))) {
        return damaged;
      }
    }
  }
  return std::nullopt;
}

}  // namespace vux
