#include "disk/images/image_drive.h"

#include <array>

#include "disk/fat/fat_drive.h"
#include "disk/fat/fat_volume.h"
#include "disk/images/disk_image.h"
#include "disk/images/fat_partition.h"
#include "disk/iso/iso_drive.h"
#include "disk/iso/iso_sectors.h"

namespace vux {
namespace {

constexpr int max_partition = 255;

bool is_iso_image(const std::string& path) {
  const std::unique_ptr<byte_source> file = open_file_source(path);
  std::array<std::uint8_t, 6> descriptor{};
  return file && file->read(16 * iso_sector_bytes, descriptor) && is_iso_descriptor(descriptor);
}

}  // namespace

image_drive open_image_drive(const std::string& path, std::optional<int> partition) {
  disk_bytes disk = open_disk_image(path);
  if (!disk.disk) return {nullptr, std::move(disk.problem)};
  // A FAT volume at the very start wins over the descriptors of a CD-ROM further on.
  if (!partition && !holds_fat_volume(*disk.disk) && is_iso_image(path)) {
    iso_drive::opened iso = iso_drive::open(path);
    return {std::move(iso.drive), std::move(iso.problem)};
  }
  volume_bytes volume = fat_volume_of(std::move(disk.disk), partition);
  if (!volume.volume) return {nullptr, std::move(volume.problem)};
  std::unique_ptr<fat_volume> fat = fat_volume::open(std::move(volume.volume));
  if (!fat) return {nullptr, "its FAT volume cannot be read"};
  return {std::make_unique<fat_drive>(std::move(fat)), {}};
}

std::optional<image_mapping> split_partition_suffix(const std::string& value) {
  const std::size_t at = value.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == value.size() || value.size() - at > 4) {
    return std::nullopt;
  }
  int number = 0;
  for (std::size_t i = at + 1; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return std::nullopt;
    number = number * 10 + (value[i] - '0');
  }
  if (number < 1 || number > max_partition) return std::nullopt;
  return image_mapping{value.substr(0, at), number};
}

}  // namespace vux
