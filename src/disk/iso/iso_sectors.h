#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "disk/iso/iso_record.h"

namespace vux {

/// The 2,048-byte sectors of a CD-ROM image. Every read is checked against its length.
class iso_sectors {
 public:
  virtual ~iso_sectors() = default;

  virtual std::uint64_t count() const = 0;

  /// Fills `out` with sector `sector`; false when it lies beyond the image or cannot be read.
  virtual bool read(std::uint64_t sector, std::span<std::uint8_t, iso_sector_bytes> out) const = 0;
};

/// An image held in memory; a last sector cut short reads as if padded with zeros.
/// REQUIRES: `bytes` outlives the sectors.
std::unique_ptr<iso_sectors> memory_sectors(std::span<const std::uint8_t> bytes);

/// True when `sector` (the 17th of an image) opens a volume descriptor set.
bool is_iso_descriptor(std::span<const std::uint8_t> sector);

/// The sectors of the image file at `path`, read through libiso9660 once it has accepted
/// the image's primary volume descriptor, or why not.
struct opened_iso {
  std::unique_ptr<iso_sectors> sectors;
  std::string problem;
};
opened_iso open_iso_file(const std::string& path);

}  // namespace vux
