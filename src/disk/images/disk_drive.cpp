/*
 * Turns the volume found on a disk into a drive: a FAT one when its boot sector fits, an ISO 9660
 * one otherwise. The source is moved from step to step, and a failure comes back as a null drive
 * with the reason in words.
 */
#include "disk/images/disk_drive.h"

#include <string>

#include "disk/fat/fat_drive.h"
#include "disk/fat/fat_volume.h"
#include "disk/images/disk_volume.h"
#include "disk/iso/iso_drive.h"
#include "disk/iso/iso_sectors.h"
#include "disk/iso/iso_volume.h"

namespace vux {
namespace {

opened<dos_drive> iso_drive_of(std::unique_ptr<byte_source> volume) {
  // Asked before opening, because opening takes the source away and its null result carries no
  // reason.
  if (std::optional<std::string> problem = iso_image_problem(*volume)) {
    return {nullptr, std::move(*problem)};
  }
  std::unique_ptr<iso_volume> iso = iso_volume::open(std::move(volume));
  if (!iso) return {nullptr, "a damaged ISO 9660 image"};
  return {std::make_unique<iso_drive>(std::move(iso)), {}};
}

}  // namespace

opened<dos_drive> open_disk_drive(std::unique_ptr<byte_source> disk, std::optional<int> partition) {
  opened<byte_source> volume = volume_of(std::move(disk), partition);
  // The unrecognized mark travels on with the reason, so the caller can still tell a file that is
  // no disk image.
  if (!volume.value) return {nullptr, std::move(volume.problem), volume.unrecognized};
  if (!holds_fat_volume(*volume.value)) return iso_drive_of(std::move(volume.value));
  std::unique_ptr<fat_volume> fat = fat_volume::open(std::move(volume.value));
  if (!fat) return {nullptr, "its FAT volume cannot be read"};
  return {std::make_unique<fat_drive>(std::move(fat)), {}};
}

}  // namespace vux
