// libFuzzer entry over the CD sheets VUX reads itself: any bytes as a cue sheet, a cdrdao
// table of contents and a CloneCD sheet, each parsed; then as the sheet of a drive, whose
// track file (any name it records) is a few raw sectors made here, walked if it opens.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "disk/cd/cd_sheet.h"
#include "disk/cd/clone_cd.h"
#include "disk/cd/cue_sheet.h"
#include "disk/cd/toc_file.h"
#include "disk/images/disk_drive.h"
#include "walk_drive.h"

namespace {

// Forty raw MODE1 sectors of zeros: enough to reach a track's sectors, not a volume.
const std::vector<std::uint8_t>& track_file() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> out(40 * 2352, 0);
    for (std::size_t at = 0; at < out.size(); at += 2352) {
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + 1), 10, 0xFF);
      out[at + 15] = 1;
    }
    return out;
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vux::read_cue_sheet(text);
  vux::read_toc_file(text);
  vux::read_clone_cd(text);
  const vux::cd_sheet_kind kind =
      vux::cd_sheet_kind_of(bytes.first(std::min<std::size_t>(size, 4096)));
  if (kind == vux::cd_sheet_kind::none) return 0;
  const vux::beside_opener beside = [](std::string_view) {
    return vux::memory_source(track_file());
  };
  vux::opened<vux::byte_source> disk =
      vux::open_cd_sheet(*vux::memory_source(bytes), kind, "seed.ccd", beside);
  if (!disk.value) return 0;
  vux::opened<vux::dos_drive> drive = vux::open_disk_drive(std::move(disk.value), std::nullopt);
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
  return 0;
}
