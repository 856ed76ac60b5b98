// libFuzzer entry over what VUX hands the container libraries: any bytes as an image file
// (the libraries open files by name, and a VMDK names its extent), opened as a disk, its
// partitions read and its FAT volume's root listed through the library.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "disk/fat/fat_volume.h"
#include "disk/images/disk_image.h"
#include "disk/images/fat_partition.h"
#include "disk/partitions/partition_table.h"

namespace {

// The file is named as the seeds' VMDK descriptors name their extents.
const std::string& image_path() {
  static const std::string path = [] {
    std::string folder = "/dev/shm/vux-container-fuzz-" + std::to_string(::getpid());
    if (::access("/dev/shm", W_OK) != 0)
      folder = "/tmp/vux-container-fuzz-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/disk.vmdk";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(image_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  vux::disk_bytes disk = vux::open_disk_image(image_path());
  if (!disk.disk) return 0;
  vux::read_partitions(*disk.disk);
  vux::volume_bytes found = vux::fat_volume_of(std::move(disk.disk), std::nullopt);
  if (!found.volume) return 0;
  auto volume = vux::fat_volume::open(std::move(found.volume));
  if (!volume) return 0;
  volume->free_space();
  auto cursor = volume->list(volume->root());
  for (int i = 0; i < 64 && cursor.next(); ++i) {
  }
  return 0;
}
