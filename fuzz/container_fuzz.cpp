// libFuzzer entry over what VUX hands the container libraries: any bytes as an image file
// (a VMDK names its extents, which are looked for beside it), opened as a drive is, its
// partitions read and its volume's folders walked through the library.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "disk/images/disk_drive.h"
#include "disk/images/disk_image.h"
#include "disk/partitions/partition_table.h"
#include "fuzz_folder.h"
#include "walk_drive.h"

namespace {

// The file is named as the seeds' VMDK descriptors name their extents.
const std::string& image_path() {
  static const vux::fuzzing::fuzz_folder folder("container");
  static const std::string path = folder.file("disk.vmdk");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(image_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<vux::byte_source> file = vux::open_file_source(image_path());
  if (!file) return 0;
  vux::opened<vux::byte_source> disk =
      vux::open_disk(std::move(file), vux::host_files_beside(image_path()));
  if (!disk.value) return 0;
  vux::read_partitions(*disk.value);
  vux::opened<vux::dos_drive> drive = vux::open_disk_drive(std::move(disk.value), std::nullopt);
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
  return 0;
}
