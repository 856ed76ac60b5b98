// libFuzzer entry over the ISO 9660 reader: any bytes as a CD-ROM image, every directory
// walked by the paths a tree walk names, with the long names asked for; then the same bytes
// handed to the library as a file and walked again through it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/iso/iso_drive.h"
#include "platform/iso/iso_sectors.h"
#include "platform/iso/iso_volume.h"

namespace {

constexpr int max_directories = 256;

void walk_paths(vux::iso_drive& drive, std::vector<std::string>& path, int& directories) {
  if (directories++ >= max_directories) return;
  const auto search = drive.open_search(path);
  if (!search) return;
  std::unordered_set<std::string> walked;
  vux::file_entry entry;
  while (search->next(entry)) {
    [[maybe_unused]] const std::string_view long_name = search->long_name();
    if ((entry.attribute & vux::attr_directory) == 0 || entry.name[0] == '.') continue;
    if (!walked.emplace(entry.name_view()).second) continue;
    path.emplace_back(entry.name_view());
    walk_paths(drive, path, directories);
    path.pop_back();
  }
  drive.free_space(path);
}

void walk(std::unique_ptr<vux::iso_sectors> sectors) {
  auto volume = vux::iso_volume::open(std::move(sectors));
  if (!volume) return;
  vux::iso_drive drive(std::move(volume));
  std::vector<std::string> path;
  int directories = 0;
  walk_paths(drive, path, directories);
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
