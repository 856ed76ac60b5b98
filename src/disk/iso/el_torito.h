#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "disk/source/byte_source.h"
#include "platform/opened.h"

namespace vux {

/// How a CD's boot image is seen by the BIOS that boots it.
enum class boot_emulation { none, floppy, hard_disk };

/// Where the default boot image of a CD lies, in bytes from the CD's start.
struct boot_image_place {
  boot_emulation emulation = boot_emulation::none;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;  // a floppy's size; the loaded sectors; for a hard disk the CD's rest

  friend bool operator==(const boot_image_place&, const boot_image_place&) = default;
};

/// The default entry of the boot catalog in `catalog` (a 2,048-byte sector), on a CD of
/// `cd_size` bytes: nothing when its validation entry does not check (header 1, the key
/// 55 AA, the words summing to 0) or the entry names no media type it knows.
std::optional<boot_image_place> read_boot_catalog(std::span<const std::uint8_t> catalog,
                                                  std::uint64_t cd_size);

/// The default boot image of the CD `cd` (its 2,048-byte sectors) as a disk of its own, found
/// through the boot record at sector 17: a 1.2, 1.44 or 2.88 MB floppy, a hard disk (its
/// MBR and partitions), or the sectors loaded without emulation. Or why there is none.
opened<byte_source> open_boot_image(std::unique_ptr<byte_source> cd);

}  // namespace vux
