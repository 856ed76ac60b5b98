// A disk image's format comes from its own signature, never its name: each container's, a
// fixed VHD's footer after its raw disk, and raw for anything else.
#include "disk/images/disk_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vux {
namespace {

using bytes = std::vector<std::uint8_t>;

// `size` bytes holding `text` at `at`.
bytes with(std::size_t size, std::size_t at, const std::string& text) {
  bytes out(size, 0);
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  return out;
}

TEST(disk_image, the_format_comes_from_the_files_signature) {
  const std::string vdi_signature("\x7F\x10\xDA\xBE", 4);
  const struct {
    const char* name;
    bytes file;
    disk_format format;
  } cases[] = {
      {"VHDX", with(4096, 0, "vhdxfile"), disk_format::vhd},
      {"dynamic VHD", with(4096, 0, "conectix"), disk_format::vhd},
      {"fixed VHD: the footer after the raw disk", with(4096, 4096 - 512, "conectix"),
       disk_format::vhd},
      {"QCOW", with(4096, 0, "QFI\xFB"), disk_format::qcow},
      {"QCOW, shorter than a sector", with(72, 0, "QFI\xFB"), disk_format::qcow},
      {"sparse VMDK", with(4096, 0, "KDMV"), disk_format::vmdk},
      {"VMware's older sparse VMDK", with(4096, 0, "COWD"), disk_format::vmdk},
      {"VMDK descriptor", with(600, 0, "# Disk DescriptorFile\nversion=1\n"), disk_format::vmdk},
      {"VDI", with(4096, 0x40, vdi_signature), disk_format::vdi},
      {"a FAT volume", with(4096, 3, "mkfs.fat"), disk_format::raw},
      {"zeros", bytes(4096), disk_format::raw},
      {"empty", bytes(), disk_format::raw},
      {"a footer in a file too short to hold a disk before it", with(1000, 1000 - 512, "conectix"),
       disk_format::raw},
      {"a footer that is not at the very end", with(4096, 4096 - 513, "conectix"),
       disk_format::raw},
      {"a signature that is not at the start", with(4096, 1, "QFI\xFB"), disk_format::raw},
      {"a VDI signature cut short", with(0x42, 0x40, vdi_signature.substr(0, 2)), disk_format::raw},
  };
  for (const auto& c : cases) EXPECT_EQ(format_of(*memory_source(c.file)), c.format) << c.name;
}

}  // namespace
}  // namespace vux
