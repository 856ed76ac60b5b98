/*
 * Checks the version text by table, comparing all that follows the first line exactly, so that
 * order, commas and line breaks count.
 */
#include "driver/version.h"

#include <gtest/gtest.h>

#include <vector>

namespace vux {
namespace {

TEST(version_text, names_the_formats_built_in_and_those_left_out_with_their_libraries) {
  const std::string always = "disk images: FAT12, FAT16, FAT32, MBR and GPT partitions, VDI";
  // In a format the third value tells whether it is built in and the fourth whether its library is
  // missing. Left out, the fourth counts as false.
  const struct {
    const char* name;
    std::vector<image_format> formats;
    std::string rest;  // after the formats that need no library
  } cases[] = {
      {"no optional format", {}, "\n"},
      {"all built", {{"VHD", "libvhdi", true}, {"QCOW2", "libqcow", true}}, ", VHD, QCOW2\n"},
      {"one left out",
       {{"VHD", "libvhdi", true}, {"VMDK", "libvmdk", false}, {"ISO 9660", "libiso9660", true}},
       ", VHD, ISO 9660\nbuilt without: VMDK (libvmdk)\n"},
      {"all left out",
       {{"VHD", "libvhdi", false}, {"VHDX", "libvhdi", false}},
       "\nbuilt without: VHD (libvhdi), VHDX (libvhdi)\n"},
      {"one left out, one not installed",
       {{"VHD", "libvhdi", true, true}, {"VMDK", "libvmdk", false}, {"QCOW2", "libqcow", true}},
       ", QCOW2\nbuilt without: VMDK (libvmdk)\nnot installed: VHD (libvhdi)\n"},
  };
  for (const auto& c : cases) {
    const std::string text = version_text(c.formats);
    // The first line is checked by its beginning alone, so a new version number does not break the
    // test.
    EXPECT_TRUE(text.starts_with("vux ")) << c.name;
    EXPECT_EQ(text.substr(text.find('\n') + 1), always + c.rest) << c.name;
  }
}

}  // namespace
}  // namespace vux
