// libFuzzer entry over what VUX hands libarchive: any bytes as a compressed image or a ZIP or
// 7z archive. A stream is unpacked (in memory only: its temporary folder does not exist, so
// that no input can fill a disk) and opened as a drive; an archive's items are read, made a
// drive and walked, and its first file unpacked and opened as an image.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "disk/archive/archive_drive.h"
#include "disk/archive/packed_file.h"
#include "disk/images/disk_drive.h"
#include "walk_drive.h"

namespace {

constexpr std::uint64_t memory_bound = 4 << 20;
const char* const nowhere = "/nonexistent/vux-archive-fuzz";

void walk_image(vux::opened<vux::byte_source> image) {
  if (!image.value) return;
  vux::opened<vux::dos_drive> drive = vux::open_disk_drive(std::move(image.value), std::nullopt);
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::unique_ptr<vux::byte_source> file = vux::memory_source(bytes);
  const vux::packed_kind kind = vux::packed_kind_of(bytes.first(std::min<std::size_t>(size, 16)));
  if (kind == vux::packed_kind::none) return 0;
  if (!vux::is_archive(kind)) {
    walk_image(vux::unpack_stream(*file, kind, memory_bound, nowhere));
    return 0;
  }
  const vux::archive_items read = vux::read_archive_items(*file, kind);
  if (!read.problem.empty()) return 0;
  vux::archive_drive drive(vux::archive_tree::of(read.items), size);
  vux::fuzzing::walk_drive(drive);
  for (std::size_t i = 0; i < read.items.size(); ++i) {
    if (read.items[i].directory) continue;
    walk_image(vux::unpack_archive_item(*file, kind, i, memory_bound, nowhere));
    break;
  }
  return 0;
}
