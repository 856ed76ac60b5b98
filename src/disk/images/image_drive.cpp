#include "disk/images/image_drive.h"

#include "disk/images/disk_drive.h"
#include "disk/images/disk_image.h"

namespace vux {
namespace {

constexpr int max_partition = 255;

}  // namespace

opened<dos_drive> open_image_drive(const std::string& path, std::optional<int> partition) {
  std::unique_ptr<byte_source> file = open_file_source(path);
  if (!file) return {nullptr, "cannot be opened, or is no file"};
  opened<byte_source> disk = open_disk(std::move(file), path);
  if (!disk.value) return {nullptr, std::move(disk.problem)};
  return open_disk_drive(std::move(disk.value), partition);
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
