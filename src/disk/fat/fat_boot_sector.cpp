/*
 * Turns the first bytes of a volume into the byte offsets and cluster count that describe its FAT
 * layout. The boot sector's fields are range-checked, then combined into sector positions, and the
 * FAT kind follows from the number of clusters. When that yields nothing, a floppy without
 * parameters is recognised by its size and the start of its FAT; a boot sector is then built for
 * it and sent through the same checks.
 */
#include "disk/fat/fat_boot_sector.h"

#include <array>

#include "disk/source/byte_order.h"

namespace vux {
namespace {

// Clusters are numbered from 2, so this count makes 0x0FFFFFF6 the highest number, one below the
// bad-cluster marker 0x0FFFFFF7.
constexpr std::uint32_t max_fat32_clusters = 0x0FFFFFF5;  // above it numbers meet the markers

bool is_power_of_two(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

std::uint64_t fat_entry_bytes(fat_kind kind, std::uint64_t entries) {
  switch (kind) {
    // Twelve bits are one and a half bytes, rounded up for an odd count: 5 entries take (15 + 1) /
    // 2 = 8 bytes.
    case fat_kind::fat12: return (entries * 3 + 1) / 2;
    case fat_kind::fat16: return entries * 2;
    case fat_kind::fat32: return entries * 4;
  }
  return 0;
}

std::optional<fat_geometry> read_boot_sector(std::span<const std::uint8_t, 512> sector,
                                             std::uint64_t image_size) {
  const std::uint32_t bytes_per_sector = read_le16(sector, 11);
  const std::uint32_t sectors_per_cluster = sector[13];
  const std::uint64_t reserved_sectors = read_le16(sector, 14);
  const std::uint32_t fat_count = sector[16];
  const std::uint32_t root_entries = read_le16(sector, 17);
  const std::uint16_t total_sectors16 = read_le16(sector, 19);
  const std::uint16_t fat_sectors16 = read_le16(sector, 22);
  // A 16-bit field of zero means that the value is in the 32-bit field; the FAT size below follows
  // the same rule.
  const std::uint64_t total_sectors =
      total_sectors16 != 0 ? total_sectors16 : read_le32(sector, 32);
  const std::uint64_t fat_sectors = fat_sectors16 != 0 ? fat_sectors16 : read_le32(sector, 36);

  // This also keeps zero out of the divisions below.
  if (!is_power_of_two(bytes_per_sector) || bytes_per_sector < 512 || bytes_per_sector > 4096) {
    return std::nullopt;
  }
  if (!is_power_of_two(sectors_per_cluster) || sectors_per_cluster > 128) return std::nullopt;
  if (reserved_sectors == 0 || fat_count == 0 || fat_sectors == 0) return std::nullopt;

  // Rounds up to whole sectors: 112 entries of 32 bytes are 3,584 bytes, or 7 sectors of 512.
  const std::uint64_t root_sectors =
      (std::uint64_t{root_entries} * 32 + bytes_per_sector - 1) / bytes_per_sector;
  const std::uint64_t data_sector = reserved_sectors + fat_count * fat_sectors + root_sectors;
  // Must come before the subtraction, which is unsigned and would wrap to a huge cluster count.
  if (total_sectors <= data_sector) return std::nullopt;
  const std::uint64_t clusters = (total_sectors - data_sector) / sectors_per_cluster;
  if (clusters == 0 || clusters > max_fat32_clusters) return std::nullopt;

  fat_geometry geometry;
  // The count alone decides the kind. A floppy of 720 sectors has its data at sector 1 + 2 * 2 + 7
  // = 12, so (720 - 12) / 2 = 354 clusters make it FAT12.
  geometry.kind = clusters < 4085    ? fat_kind::fat12
                  : clusters < 65525 ? fat_kind::fat16
                                     : fat_kind::fat32;
  // Entries 0 and 1 belong to no cluster, hence the 2 added. Past this check, the entry of any
  // valid cluster lies inside its FAT.
  if (fat_sectors * bytes_per_sector < fat_entry_bytes(geometry.kind, clusters + 2)) {
    return std::nullopt;
  }
  // Only the start of the data area has to fit, so an image cut short within its data is still
  // accepted, and a cluster's offset may lie past the image's end.
  if (data_sector * bytes_per_sector > image_size) return std::nullopt;

  std::uint32_t active_fat = 0;
  if (geometry.kind == fat_kind::fat32) {
    const std::uint16_t flags = read_le16(sector, 40);
    // With mirroring off, bits 0-3 name the one FAT that is kept up to date.
    if ((flags & 0x80) != 0) active_fat = flags & 0x0F;
    // The four flag bits can name a FAT that is not there: flags of 0x83 choose FAT 3, which a
    // volume with two FATs does not have.
    if (active_fat >= fat_count) return std::nullopt;
    geometry.root_cluster = read_le32(sector, 44);
  }

  geometry.bytes_per_sector = bytes_per_sector;
  geometry.sectors_per_cluster = sectors_per_cluster;
  geometry.cluster_count = static_cast<std::uint32_t>(clusters);
  geometry.fat_offset = (reserved_sectors + active_fat * fat_sectors) * bytes_per_sector;
  geometry.root_offset = (reserved_sectors + fat_count * fat_sectors) * bytes_per_sector;
  geometry.root_entries = geometry.kind == fat_kind::fat32 ? 0 : root_entries;
  geometry.data_offset = data_sector * bytes_per_sector;
  return geometry;
}

std::optional<fat_geometry> bare_floppy_geometry(std::uint64_t image_size,
                                                 std::span<const std::uint8_t, 3> fat_start) {
  // Each size and media byte of the floppies that DOS formats, with the parameters that the
  // later boot sectors write out; the sizes tell apart the two that share 0xF9.
  static constexpr struct {
    std::uint16_t sectors;
    std::uint8_t media, sectors_per_cluster, fat_sectors;
    std::uint16_t root_entries;
  } floppies[] = {
      {320, 0xFE, 1, 1, 64},  {360, 0xFC, 1, 2, 64},   {640, 0xFF, 2, 1, 112},
      {720, 0xFD, 2, 2, 112}, {1440, 0xF9, 2, 3, 112}, {2400, 0xF9, 1, 7, 224},
  };
  if (fat_start[1] != 0xFF || fat_start[2] != 0xFF) return std::nullopt;
  for (const auto& f : floppies) {
    // Size and media byte must both match: 737,280 bytes with 0xF9 is the row of 1,440 sectors,
    // while 1,228,800 bytes with the same byte is the row of 2,400.
    if (image_size != std::uint64_t{f.sectors} * 512 || fat_start[0] != f.media) continue;
    std::array<std::uint8_t, 512> made{};
    made[12] = 2;  // 512 bytes a sector
    made[13] = f.sectors_per_cluster;
    made[14] = 1;  // the boot sector alone is reserved
    made[16] = 2;  // FATs
    // One byte is enough, as the largest root in the table has 224 entries; byte 18 stays zero.
    made[17] = static_cast<std::uint8_t>(f.root_entries);
    made[19] = static_cast<std::uint8_t>(f.sectors & 0xFF);
    made[20] = static_cast<std::uint8_t>(f.sectors >> 8);
    made[21] = f.media;
    made[22] = f.fat_sectors;
    return read_boot_sector(made, image_size);
  }
  return std::nullopt;
}

std::optional<fat_geometry> read_fat_geometry(const byte_source& image) {
  // Takes three bytes beyond the boot sector because a bare floppy's first FAT starts at sector 1.
  // An image shorter than 515 bytes therefore gives no geometry.
  std::array<std::uint8_t, 515> first{};
  if (!image.read(0, first)) return std::nullopt;
  if (auto geometry = read_boot_sector(std::span(first).first<512>(), image.size())) {
    return geometry;
  }
  return bare_floppy_geometry(image.size(), std::span(first).subspan<512, 3>());
}

}  // namespace vux
