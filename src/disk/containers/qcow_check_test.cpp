// QCOW2 images made by qemu-img, then cut or damaged where libqcow would read past its
// buffers.
#include "disk/containers/qcow_check.h"

#include <gtest/gtest.h>

#include "support/fat_images.h"

namespace vux {
namespace {

using testing::run_tool;
using testing::shell_quote;

std::optional<std::string> damage_of(const std::vector<std::uint8_t>& bytes) {
  return qcow_damage(*memory_source(bytes));
}

TEST(qcow_check, sound_images_pass_and_tables_that_lead_outside_the_file_do_not) {
  testing::scratch_folder folder;
  const std::string raw = folder.file("disk.img");
  testing::make_fat_image(raw, 1440);
  testing::make_host_file(folder.file("A.TXT"), 3000, "2020-01-01 00:00:00");
  run_tool("mcopy -i " + shell_quote(raw) + " " + shell_quote(folder.file("A.TXT")) + " ::");
  for (const char* options : {"", "-c", "-o cluster_size=512", "-o compat=0.10"}) {
    const std::string image = folder.file("disk.qcow2");
    run_tool("qemu-img convert -f raw -O qcow2 " + std::string(options) + " " + shell_quote(raw) +
             " " + shell_quote(image));
    const std::vector<std::uint8_t> sound = testing::read_whole_file(image);
    EXPECT_EQ(damage_of(sound), std::nullopt) << options;
    // Cut in the middle of the data, the last clusters the tables name lie partly outside.
    std::vector<std::uint8_t> cut = sound;
    cut.resize(cut.size() / 2 + 70);
    EXPECT_EQ(damage_of(cut), "a damaged QCOW image") << options << ", cut short";
    std::vector<std::uint8_t> version = sound;
    version[7] = 1;
    EXPECT_EQ(damage_of(version), "a QCOW image of version 1, which vux does not read") << options;
    std::vector<std::uint8_t> bits = sound;
    bits[23] = 30;
    EXPECT_EQ(damage_of(bits), "a damaged QCOW image") << options << ", clusters of 1 GB";
  }
}

}  // namespace
}  // namespace vux
