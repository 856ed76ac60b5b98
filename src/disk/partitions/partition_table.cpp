/*
 * Turns the tables on a disk into a list of partitions in bytes. read_partitions wants a signed
 * first sector, then goes one of two ways: a slot of type EEh hands the disk to the GPT reader
 * alone, otherwise the four slots are listed and the chain of the first extended one is walked
 * after them. Places and counts found on the disk are checked before they steer a read or size a
 * buffer. A failed check makes the list shorter or empty; no error is reported.
 */
#include "disk/partitions/partition_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_set>

#include "disk/source/byte_order.h"

namespace vux {

bool is_fat_partition_type(std::uint8_t type) {
  switch (type) {
    case 0x01:  // FAT12
    case 0x04:  // FAT16 below 32 MB
    case 0x06:  // FAT16
    case 0x0B:  // FAT32
    case 0x0C:  // FAT32, LBA
    case 0x0E:  // FAT16, LBA
      return true;
    default: return false;
  }
}

namespace {

constexpr std::uint64_t mbr_sector = 512;  // MBR tables count in 512-byte sectors
constexpr int max_logical_drives = 255;
// Together these two limits keep the buffer for the entries to 16 MiB, whatever the header claims.
constexpr std::uint32_t max_gpt_entries = 4096;
constexpr std::uint32_t max_gpt_entry_bytes = 4096;

using sector_bytes = std::array<std::uint8_t, 512>;

bool is_extended_type(std::uint8_t type) { return type == 0x05 || type == 0x0F || type == 0x85; }

struct mbr_slot {
  std::uint8_t type = 0;
  std::uint32_t start = 0;
  std::uint32_t sectors = 0;
};

// Slots of 16 bytes begin at byte 446: slot 1 lies at 462, and slot 3 ends at 510, where the
// signature starts. REQUIRES: `index` below 4.
mbr_slot slot_of(const sector_bytes& sector, std::size_t index) {
  const std::size_t at = 446 + index * 16;
  return {sector[at + 4], read_le32(sector, at + 8), read_le32(sector, at + 12)};
}

std::optional<sector_bytes> read_boot_record(const byte_source& disk, std::uint64_t lba) {
  sector_bytes sector{};
  // Callers pass 0 or a sector below the disk's count, so the product cannot wrap.
  if (!disk.read(lba * mbr_sector, sector)) return std::nullopt;
  if (sector[510] != 0x55 || sector[511] != 0xAA) return std::nullopt;
  return sector;
}

// The 64-bit parameters widen the table's 32-bit fields before they are multiplied: a start of
// 8,388,608 sectors is 4 GiB, which 32 bits could not hold.
void add_partition(std::vector<disk_partition>& out, int number, std::uint64_t lba,
                   std::uint64_t sectors, std::uint8_t type) {
  out.push_back({number, lba * mbr_sector, sectors * mbr_sector, is_fat_partition_type(type)});
}

// The logical drives of the extended partition at `start` (`sectors` long), each link of
// the chain of extended boot records checked before it is followed.
void read_logical_drives(const byte_source& disk, std::uint64_t start, std::uint64_t sectors,
                         std::vector<disk_partition>& out) {
  const std::uint64_t disk_sectors = disk.size() / mbr_sector;
  // Both terms come from 32-bit fields, so the sum cannot wrap. The cut at the disk's end bounds
  // each record and each drive's start.
  const std::uint64_t end = std::min(start + sectors, disk_sectors);
  std::unordered_set<std::uint64_t> visited;
  std::uint64_t ebr = start;
  int number = 5;
  for (int link = 0; link < max_logical_drives; ++link) {
    // A record met twice means a loop, which would otherwise list the same drives again until the
    // limit on links.
    if (ebr >= end || !visited.insert(ebr).second) return;
    const std::optional<sector_bytes> record = read_boot_record(disk, ebr);
    if (!record) return;
    const mbr_slot logical = slot_of(*record, 0);
    // A drive's start counts from its own record: a record at 4096 with start 2048 puts it at
    // 6144. A slot that fails here takes no number, and the chain still goes on to the next
    // record.
    if (logical.type != 0 && logical.start != 0 && logical.sectors != 0 &&
        ebr + logical.start < end) {
      add_partition(out, number++, ebr + logical.start, logical.sectors, logical.type);
    }
    const mbr_slot next = slot_of(*record, 1);
    if (!is_extended_type(next.type) || next.start == 0) return;
    // The next link counts from the start of the extended partition, not from this record.
    ebr = start + next.start;
  }
}

// The reflected CRC-32 that GPT uses, a byte at a time through a table built on the first call.
// Empty input gives 0, the two inversions cancelling out.
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// The type GUIDs as stored (the first three fields little-endian).
constexpr std::array<std::uint8_t, 16> efi_system_type = {
    0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11, 0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};
constexpr std::array<std::uint8_t, 16> basic_data_type = {
    0xA2, 0xA0, 0xD0, 0xEB, 0xE5, 0xB9, 0x33, 0x44, 0x87, 0xC0, 0x68, 0xB6, 0xB7, 0x26, 0x99, 0xC7};

// REQUIRES: an entry of at least 16 bytes; read_gpt_at refuses entries shorter than 128.
bool has_type(std::span<const std::uint8_t> entry, const std::array<std::uint8_t, 16>& type) {
  return std::equal(type.begin(), type.end(), entry.begin());
}

// The partitions of the GPT whose header lies at `header_lba`; nothing when the header or
// its entries fail their checks.
std::optional<std::vector<disk_partition>> read_gpt_at(const byte_source& disk,
                                                       std::uint64_t sector,
                                                       std::uint64_t header_lba, bool with_others) {
  std::vector<std::uint8_t> header(sector);
  if (header_lba > disk.size() / sector || !disk.read(header_lba * sector, header)) {
    return std::nullopt;
  }
  static constexpr std::string_view signature = "EFI PART";
  if (!std::equal(signature.begin(), signature.end(), header.begin())) return std::nullopt;
  const std::uint32_t header_size = read_le32(header, 12);
  // 92 bytes reach just past the last field used here, the entries' checksum at 88, and the upper
  // bound keeps the checksum inside the sector that was read. A header must also name the sector
  // it was found at, so the backup has to name its own.
  if (header_size < 92 || header_size > sector || read_le64(header, 24) != header_lba) {
    return std::nullopt;
  }
  const std::uint32_t header_crc = read_le32(header, 16);
  // The header's checksum is computed with its own field, bytes 16 to 19, as zero. A copy is
  // cleared, so `header` stays as read.
  std::vector<std::uint8_t> zeroed(header.begin(), header.begin() + header_size);
  std::fill_n(zeroed.begin() + 16, 4, 0);
  if (crc32_of(zeroed) != header_crc) return std::nullopt;

  const std::uint64_t entries_lba = read_le64(header, 72);
  const std::uint32_t count = read_le32(header, 80);
  const std::uint32_t entry_size = read_le32(header, 84);
  // At least 128 bytes keeps the fields read below, up to byte 48, inside each entry. Bounding
  // entries_lba by the disk's sectors keeps its product with `sector` from wrapping; the read
  // itself then checks the full length.
  if (count > max_gpt_entries || entry_size < 128 || entry_size > max_gpt_entry_bytes ||
      entry_size % 8 != 0 || entries_lba > disk.size() / sector) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> entries(std::size_t{count} * entry_size);
  if (!disk.read(entries_lba * sector, entries) || crc32_of(entries) != read_le32(header, 88)) {
    return std::nullopt;
  }
  std::vector<disk_partition> found;
  const std::uint64_t disk_sectors = disk.size() / sector;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto entry =
        std::span<const std::uint8_t>(entries).subspan(std::size_t{i} * entry_size, entry_size);
    if (!has_type(entry, efi_system_type) && !has_type(entry, basic_data_type)) {
      // An entry in use, of a type DOS does not read: named, so that asking for it says so.
      if (with_others &&
          std::any_of(entry.begin(), entry.begin() + 16, [](std::uint8_t b) { return b != 0; })) {
        // The number comes from the entry's place, not from how many were found, so skipped
        // entries leave gaps.
        found.push_back({static_cast<int>(i) + 1, 0, 0, false, partition_kind::other_gpt_type});
      }
      continue;
    }
    const std::uint64_t first = read_le64(entry, 32);
    const std::uint64_t last = read_le64(entry, 40);
    if (first == 0 || last < first || first >= disk_sectors) continue;
    // The last sector is inclusive: 2048 to 4095 is 2048 sectors. On a disk of 3000 sectors the
    // same entry is cut to 2999 - 2048 + 1 = 952.
    const std::uint64_t sectors = std::min(last, disk_sectors - 1) - first + 1;
    found.push_back({static_cast<int>(i) + 1, first * sector, sectors * sector, true});
  }
  return found;
}

std::vector<disk_partition> read_gpt(const byte_source& disk, bool with_others) {
  // The sector size is not known here, so both are tried. The first header to pass its checks
  // decides, even if it lists no partition: an empty list is an answer, nullopt is not.
  for (const std::uint64_t sector : {512u, 4096u}) {
    if (auto found = read_gpt_at(disk, sector, 1, with_others)) return *found;
    // A damaged primary header leaves the backup at the disk's last sector.
    if (disk.size() / sector > 1) {
      // The test above keeps the subtraction from wrapping on a disk smaller than one sector, and
      // from taking sector 0 for a backup.
      if (auto found = read_gpt_at(disk, sector, disk.size() / sector - 1, with_others)) {
        return *found;
      }
    }
  }
  return {};
}

}  // namespace

std::vector<disk_partition> read_partitions(const byte_source& disk, bool with_others) {
  const std::optional<sector_bytes> mbr = read_boot_record(disk, 0);
  if (!mbr) return {};
  for (std::size_t i = 0; i < 4; ++i) {
    // From here the MBR's own slots no longer count: if neither GPT copy passes, the list is
    // empty.
    if (slot_of(*mbr, i).type == 0xEE) return read_gpt(disk, with_others);
  }
  std::vector<disk_partition> found;
  std::optional<mbr_slot> extended;
  for (std::size_t i = 0; i < 4; ++i) {
    const mbr_slot slot = slot_of(*mbr, i);
    if (slot.type == 0 || slot.start == 0 || slot.sectors == 0) continue;
    if (is_extended_type(slot.type)) {
      // Remembered before `with_others` is looked at, since its logical drives are listed either
      // way.
      if (!extended) extended = slot;  // DOS has one extended partition; others are ignored
      if (!with_others) continue;
      found.push_back({static_cast<int>(i) + 1, slot.start * mbr_sector,
                       std::uint64_t{slot.sectors} * mbr_sector, false, partition_kind::extended});
      continue;
    }
    add_partition(found, static_cast<int>(i) + 1, slot.start, slot.sectors, slot.type);
  }
  // After the loop, so that logical drives follow the primaries even when the extended partition
  // sits in an earlier slot.
  if (extended) read_logical_drives(disk, extended->start, extended->sectors, found);
  return found;
}

}  // namespace vux
