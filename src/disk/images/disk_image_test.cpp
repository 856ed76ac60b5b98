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
  // The rest stays zero, so nothing but `text` can be recognized. `text` must fit: `at` plus its
  // length may not pass `size`.
  bytes out(size, 0);
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  return out;
}

// Exactly the content, without padding, as a sheet is a plain text file.
bytes text(const std::string& content) { return bytes(content.begin(), content.end()); }

// The files are built in memory and have no name, so the content alone decides. Beside most
// signatures stands a near miss that must stay raw: moved by a byte, cut short, or in too small a
// file.
TEST(disk_image, the_format_comes_from_the_files_signature) {
  // This signature belongs at offset 0x40, not at the start. The row that cuts it short ends the
  // file at 0x42, after 2 of its 4 bytes.
  const std::string vdi_signature("\x7F\x10\xDA\xBE", 4);
  // The fixed VHD's footer starts at 3584 of 4096; one byte earlier, at 3583, it no longer counts.
  // In the file of 1000 bytes it does stand 512 from the end, but below 1024 bytes the end is not
  // looked at. Signatures with zero bytes in them are given with their length, 16 or 12, because
  // the string would otherwise end at the first zero.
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
      {"a cue sheet", text("FILE \"a.bin\" BINARY\n TRACK 01 MODE1/2352\n"), disk_format::cd_sheet},
      {"a table of contents", text("CD_ROM\nTRACK MODE1\nDATAFILE \"a.bin\"\n"),
       disk_format::cd_sheet},
      {"a CloneCD sheet", text("[CloneCD]\r\nVersion=3\r\n"), disk_format::cd_sheet},
      {"text that is no sheet", text("hello\nFILE a TRACK b\n"), disk_format::raw},
      {"raw MODE1 sectors",
       with(4704, 0, std::string("\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\x02\0\x01", 16)),
       disk_format::raw_cd},
      {"a sync pattern of an unknown mode",
       with(4704, 0, std::string("\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\x02\0\x07", 16)),
       disk_format::raw},
      {"a Nero footer", with(4096, 4096 - 12, std::string("NER5\0\0\0\0\0\0\0\0", 12)),
       disk_format::nrg},
      {"gzip", with(4096, 0, "\x1F\x8B\x08"), disk_format::packed},
      {"zstd", with(4096, 0, "\x28\xB5\x2F\xFD"), disk_format::packed},
      {"ZIP", with(4096, 0, "PK\x03\x04"), disk_format::archive},
      {"7z", with(4096, 0, "7z\xBC\xAF\x27\x1C"), disk_format::archive},
  };
  // The name tells which row failed, and the rows after it are still tried.
  for (const auto& c : cases) EXPECT_EQ(format_of(*memory_source(c.file)), c.format) << c.name;
}

}  // namespace
}  // namespace vux
