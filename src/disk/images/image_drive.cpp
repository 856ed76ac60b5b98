#include "disk/images/image_drive.h"

#include "disk/images/disk_drive.h"
#include "disk/images/disk_image.h"

namespace vux {

opened<dos_drive> open_image_drive(const std::string& path, std::optional<int> partition) {
  std::unique_ptr<byte_source> file = open_file_source(path);
  if (!file) return {nullptr, "cannot be opened, or is no file"};
  opened<byte_source> disk = open_disk(std::move(file), path);
  if (!disk.value) return {nullptr, std::move(disk.problem)};
  return open_disk_drive(std::move(disk.value), partition);
}

}  // namespace vux
