/*
 * Serves an image's bytes as 2,048-byte sectors and examines sector 16, where the volume
 * descriptors begin. iso_sectors owns its byte source and pads a short last sector, while
 * holds_iso_descriptors and iso_image_problem read a bare byte_source with no padding.
 */
#include "disk/iso/iso_sectors.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "disk/source/byte_order.h"

namespace vux {
namespace {

constexpr std::uint64_t first_descriptor = 16;

}  // namespace

iso_sectors::iso_sectors(std::unique_ptr<byte_source> bytes) : bytes_(std::move(bytes)) {}

std::uint64_t iso_sectors::count() const {
  return (bytes_->size() + iso_sector_bytes - 1) / iso_sector_bytes;
}

bool iso_sectors::read(std::uint64_t sector, std::span<std::uint8_t, iso_sector_bytes> out) const {
  // This bound also keeps the product below from wrapping and `size() - at` from going under zero.
  // Of 4,106 bytes, sector 2 starts at 4,096 and keeps 10.
  if (sector >= count()) return false;
  const std::uint64_t at = sector * iso_sector_bytes;
  const auto kept =
      static_cast<std::size_t>(std::min<std::uint64_t>(bytes_->size() - at, iso_sector_bytes));
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end(), 0);
  return bytes_->read(at, std::span<std::uint8_t>(out).first(kept));
}

bool is_iso_descriptor(std::span<const std::uint8_t> sector) {
  static constexpr std::string_view id = "CD001";
  return sector.size() >= 6 &&
         std::equal(id.begin(), id.end(), sector.begin() + 1,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool holds_iso_descriptors(const byte_source& image) {
  // Six bytes are enough for the mark, so an image cut later in this sector passes here and is
  // left for iso_image_problem to turn down.
  std::array<std::uint8_t, 6> start{};
  return image.read(first_descriptor * iso_sector_bytes, start) && is_iso_descriptor(start);
}

std::optional<std::string> iso_image_problem(const byte_source& image) {
  std::array<std::uint8_t, iso_sector_bytes> primary{};
  if (!image.read(first_descriptor * iso_sector_bytes, primary) || !is_iso_descriptor(primary) ||
      primary[0] != 1) {
    return "a damaged ISO 9660 image";
  }
  if (read_le16(primary, 128) != iso_sector_bytes) {
    return "an ISO 9660 image of a block size other than 2,048 bytes";
  }
  return std::nullopt;
}

}  // namespace vux
