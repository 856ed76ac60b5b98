#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "disk/iso/iso_record.h"
#include "disk/source/byte_source.h"

namespace vux {

/// The 2,048-byte sectors of a CD-ROM image's bytes. A last sector cut short reads as if
/// padded with zeros; nothing beyond the bytes is ever read.
class iso_sectors {
 public:
  explicit iso_sectors(std::unique_ptr<byte_source> bytes);

  std::uint64_t count() const;

  /// Fills `out` with sector `sector`; false when it lies beyond the image or cannot be read.
  bool read(std::uint64_t sector, std::span<std::uint8_t, iso_sector_bytes> out) const;

 private:
  std::unique_ptr<byte_source> bytes_;
};

/// True when `sector` (the 17th of an image) opens a volume descriptor set.
bool is_iso_descriptor(std::span<const std::uint8_t> sector);

/// True when `image` holds the start of a volume descriptor set where one starts.
bool holds_iso_descriptors(const byte_source& image);

/// What keeps an image that holds volume descriptors from being read as a CD-ROM: too short
/// to hold its first descriptor whole, a first descriptor that is not the primary one, or a
/// primary one of a block size other than 2,048 bytes. Nothing when none of these.
std::optional<std::string> iso_image_problem(const byte_source& image);

}  // namespace vux
