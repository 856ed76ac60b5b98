/*
 * Walks a VHDX file from its signature through both fixed region tables to the metadata tables
 * they name, and reports damage once one holds too many items or an item offset that is too low. A
 * structure that cannot be read or lacks its signature is passed over, not reported, so an empty
 * result does not mean that the image is sound.
 */
#include "disk/containers/vhdx_check.h"

#include <algorithm>
#include <array>
#include <vector>

#include "disk/source/byte_order.h"

namespace vux {
namespace {

constexpr std::uint64_t region_tables[] = {0x30000, 0x40000};
constexpr std::uint32_t max_regions = 2047;
constexpr std::uint32_t max_items = 2047;
constexpr std::uint32_t least_item_offset = 64 * 1024;
// The metadata region's identifier as the file stores it.
constexpr std::array<std::uint8_t, 16> metadata_region = {
    0x06, 0xA2, 0x7C, 0x8B, 0x90, 0x47, 0x9A, 0x4B, 0xB8, 0xFE, 0x57, 0x5F, 0x05, 0x0F, 0x88, 0x6E};

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text) {
  // The size is compared first, since std::equal would otherwise read past the end of a shorter
  // span.
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

// True when the metadata table at `offset` holds an entry that libvhdi would refuse.
bool refused_table(const byte_source& file, std::uint64_t offset) {
  std::array<std::uint8_t, 32> header{};
  if (!file.read(offset, header) || !starts_with(header, "metadata")) return false;
  const std::uint32_t count = read_le16(header, 10);
  // The count has 16 bits and could reach 65,535. A high byte of 0x08 over a low byte of 5 gives
  // 2,053, which is refused before the entries are read.
  if (count > max_items) return true;
  std::vector<std::uint8_t> entries(std::size_t{count} * 32);
  if (!file.read(offset + 32, entries)) return false;  // libvhdi cannot read it either
  for (std::size_t at = 0; at < entries.size(); at += 32) {
    // An entry of zeros has offset 0 and is refused as well, so a count that runs past the items
    // really written is caught here.
    if (read_le32(entries, at + 16) < least_item_offset) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> vhdx_damage(const byte_source& file) {
  std::array<std::uint8_t, 8> signature{};
  if (!file.read(0, signature) || !starts_with(signature, "vhdxfile")) return std::nullopt;
  for (const std::uint64_t table : region_tables) {
    std::array<std::uint8_t, 16> header{};
    if (!file.read(table, header) || !starts_with(header, "regi")) continue;
    // Unlike the item count, a larger region count is cut down and not refused, which keeps the
    // buffer to 2,047 * 32 = 65,504 bytes.
    const std::uint32_t count = std::min(read_le32(header, 8), max_regions);
    std::vector<std::uint8_t> entries(std::size_t{count} * 32);
    if (!file.read(table + 16, entries)) continue;
    for (std::size_t at = 0; at < entries.size(); at += 32) {
      if (!std::equal(metadata_region.begin(), metadata_region.end(),
                      entries.begin() + static_cast<std::ptrdiff_t>(at))) {
        continue;
      }
      // Bytes 16 to 23 of a region entry hold the region's offset in the file. The loops go on
      // after a good table, because the other region table may name a different one.
      if (refused_table(file, read_le64(entries, at + 16))) return "a damaged VHDX image";
    }
  }
  return std::nullopt;
}

}  // namespace vux
