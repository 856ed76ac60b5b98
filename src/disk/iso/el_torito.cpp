/*
 * Finds a CD's default boot image in three steps: the boot record in a fixed sector gives the
 * sector of the catalog, the catalog's first two 32-byte entries are checked and turned into an
 * offset and a size, and these become a window over the CD. The catalog is decoded from bytes
 * already read, apart from the reading of the CD itself.
 */
#include "disk/iso/el_torito.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "disk/iso/iso_record.h"
#include "disk/source/byte_order.h"
#include "disk/source/disk_window.h"

namespace vux {
namespace {

constexpr std::uint64_t boot_record_sector = 17;

// The size is tested first, so text that would run past the end of `bytes` is a mismatch and is
// not read.
bool holds_text(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  return bytes.size() >= at + text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::optional<boot_image_place> read_boot_catalog(std::span<const std::uint8_t> catalog,
                                                  std::uint64_t cd_size) {
  if (catalog.size() < 64 || catalog[0] != 1 || catalog[30] != 0x55 || catalog[31] != 0xAA) {
    return std::nullopt;
  }
  // Sixteen little-endian words are added modulo 65,536, so a total of 0x10000 wraps to the 0 that
  // is asked for.
  std::uint16_t sum = 0;
  for (std::size_t at = 0; at < 32; at += 2)
    sum = static_cast<std::uint16_t>(sum + read_le16(catalog, at));
  if (sum != 0) return std::nullopt;
  const std::span<const std::uint8_t> entry = catalog.subspan(32, 32);
  // 0x88 marks an entry as bootable and 0x00 as not; both are taken, so an image not marked
  // bootable still opens.
  if (entry[0] != 0x88 && entry[0] != 0x00) return std::nullopt;
  // Widened before the multiplication: sector 2,097,152 already lies at byte 2^32.
  const std::uint64_t offset = std::uint64_t{read_le32(entry, 8)} * iso_sector_bytes;
  if (offset >= cd_size) return std::nullopt;
  boot_image_place place;
  place.offset = offset;
  switch (entry[1] & 0x0F) {
    case 0:
      place.emulation = boot_emulation::none;
      // The count is in 512-byte sectors, not CD sectors: 4 gives 2,048 bytes.
      place.size = std::uint64_t{read_le16(entry, 6)} * 512;
      break;
    case 1:
    case 2:
    case 3: {
      static constexpr std::uint64_t floppies[] = {1228800, 1474560, 2949120};
      place.emulation = boot_emulation::floppy;
      // Type 2 takes floppies[1], 1,474,560 bytes; the entry's own sector count is not used.
      place.size = floppies[(entry[1] & 0x0F) - 1];
      break;
    }
    case 4:
      place.emulation = boot_emulation::hard_disk;
      place.size = cd_size - offset;
      break;
    default: return std::nullopt;
  }
  if (place.size == 0) return std::nullopt;
  return place;
}

opened<byte_source> open_boot_image(std::unique_ptr<byte_source> cd) {
  std::array<std::uint8_t, iso_sector_bytes> sector{};
  if (!cd->read(boot_record_sector * iso_sector_bytes, sector) || sector[0] != 0 ||
      !holds_text(sector, 1, "CD001") || !holds_text(sector, 7, "EL TORITO SPECIFICATION")) {
    return {nullptr, "a CD without an El Torito boot record"};
  }
  const std::uint64_t catalog = std::uint64_t{read_le32(sector, 0x47)} * iso_sector_bytes;
  std::array<std::uint8_t, iso_sector_bytes> entries{};
  if (!cd->read(catalog, entries)) return {nullptr, "its boot catalog lies outside the CD"};
  const std::optional<boot_image_place> place = read_boot_catalog(entries, cd->size());
  if (!place) return {nullptr, "a damaged El Torito boot catalog"};
  // Only the offset has been checked so far; a floppy's fixed size or a large sector count can
  // still reach past the end.
  if (!lies_within(place->offset, place->size, cd->size())) {
    return {nullptr, "its boot image runs past the end of the CD"};
  }
  return {disk_window(std::move(cd), place->offset, place->size), {}};
}

}  // namespace vux
