// libFuzzer entry over the ISO 9660 reader: any bytes as a CD-ROM image, every directory
// walked by the paths a tree walk names, with the long names asked for; then the same bytes
// handed to the library as a file and walked again through it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "disk/iso/iso_drive.h"
#include "disk/iso/iso_sectors.h"
#include "disk/iso/iso_volume.h"
#include "walk_drive.h"

namespace {

void walk(std::unique_ptr<vux::iso_sectors> sectors) {
  auto volume = vux::iso_volume::open(std::move(sectors));
  if (!volume) return;
  vux::iso_drive drive(std::move(volume));
  vux::fuzzing::walk_drive(drive);
}

// The bytes as a file of their own, for the library to open by its name.
void walk_through_library(std::span<const std::uint8_t> bytes) {
  const int fd = ::memfd_create("iso_fuzz", MFD_CLOEXEC);
  if (fd < 0) return;
  if (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
    vux::opened_iso opened = vux::open_iso_file("/proc/self/fd/" + std::to_string(fd));
    if (opened.sectors) walk(std::move(opened.sectors));
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  walk(vux::memory_sectors(bytes));
  walk_through_library(bytes);
  return 0;
}
