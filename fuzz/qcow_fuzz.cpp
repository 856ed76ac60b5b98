// libFuzzer entry over QCOW2 chains: the input is an overlay and its backing file (a 4-byte
// big-endian length of the overlay, the overlay, then the backing file), written beside each
// other as disk.qcow2 and base.qcow2 (the name the seeds' overlays record), opened as a
// drive is, its partitions read and its volume's folders walked.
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

const vux::fuzzing::fuzz_folder& folder() {
  static const vux::fuzzing::fuzz_folder made("qcow");
  return made;
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::size_t overlay = std::size_t{data[0]} << 24 | std::size_t{data[1]} << 16 |
                        std::size_t{data[2]} << 8 | std::size_t{data[3]};
  data += 4;
  size -= 4;
  if (overlay > size) overlay = size;
  const std::string image = folder().file("disk.qcow2");
  write_file(image, data, overlay);
  write_file(folder().file("base.qcow2"), data + overlay, size - overlay);
  std::unique_ptr<vux::byte_source> file = vux::open_file_source(image);
  if (!file) return 0;
  vux::opened<vux::byte_source> disk =
      vux::open_disk(std::move(file), vux::host_files_beside(image));
  if (!disk.value) return 0;
  vux::read_partitions(*disk.value);
  vux::opened<vux::dos_drive> drive = vux::open_disk_drive(std::move(disk.value), std::nullopt);
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
  return 0;
}
