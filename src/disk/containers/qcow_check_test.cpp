// QCOW2 images made by qemu-img, then cut or damaged where libqcow would read past its
// buffers.
#include "disk/containers/qcow_check.h"

#include <gtest/gtest.h>

#include "support/fat_images.h"

namespace vux {
namespace {

using testing::run_tool;
using testing::shell_quote;

// The in-memory source lasts until the call returns, which is enough because the result owns its
// text and keeps no view of the bytes.
std::optional<std::string> damage_of(const std::vector<std::uint8_t>& bytes) {
  return qcow_damage(*memory_source(bytes));
}

TEST(qcow_check, sound_images_pass_and_tables_that_lead_outside_the_file_do_not) {
  testing::scratch_folder folder;
  const std::string raw = folder.file("disk.img");
  testing::make_fat_image(raw, 1440);
  testing::make_host_file(folder.file("A.TXT"), 3000, "2020-01-01 00:00:00");
  run_tool("mcopy -i " + shell_quote(raw) + " " + shell_quote(folder.file("A.TXT")) + " ::");
  // The options steer the check down different paths: "-c" gives compressed runs, 512 is the
  // smallest cluster accepted (9 bits), and compat=0.10 gives a version 2 header, of which only 72
  // bytes are read.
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
    // The version is big-endian in bytes 4 to 7, so changing byte 7 alone turns 2 or 3 into 1.
    version[7] = 1;
    EXPECT_EQ(damage_of(version), "a QCOW image of version 1, which vux does not read") << options;
    std::vector<std::uint8_t> bits = sound;
    // Byte 23 is the low byte of the cluster bits. 30 is above the limit of 21, so the image is
    // refused before a buffer of one cluster is made.
    bits[23] = 30;
    EXPECT_EQ(damage_of(bits), "a damaged QCOW image") << options << ", clusters of 1 GB";
  }
}

// Reads a big-endian number, first byte highest; the caller keeps all eight bytes inside `b`.
std::uint64_t be64(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value = value << 8 | b[at + i];
  return value;
}

TEST(qcow_check, entries_with_bits_that_qemu_leaves_clear_are_damage) {
  testing::scratch_folder folder;
  const std::string raw = folder.file("disk.img");
  testing::make_fat_image(raw, 1440);
  const std::string image = folder.file("disk.qcow2");
  run_tool("qemu-img convert -f raw -O qcow2 -o cluster_size=4096 " + shell_quote(raw) + " " +
           shell_quote(image));
  const std::vector<std::uint8_t> sound = testing::read_whole_file(image);
  ASSERT_EQ(damage_of(sound), std::nullopt);
  const std::size_t l1 = static_cast<std::size_t>(be64(sound, 40));
  // The mask leaves out the flags at both ends of the L1 entry, such as the copied flag in bit 63,
  // so only the L2 table's offset remains.
  const std::size_t l2 = static_cast<std::size_t>(be64(sound, l1) & 0x00FFFFFFFFFFFE00);
  ASSERT_NE(be64(sound, l2), 0u) << "the first cluster is stored";
  // With clusters of 4096 bytes an offset has bits 0 to 11 clear. Bit 0x02 of byte 6 is bit 9 of
  // the entry, which adds 512 to the offset; 0x04 there is bit 10 and adds 1024. Neither bit is
  // reserved, so only the boundary check catches them.
  const struct {
    const char* name;
    std::size_t at;  // the byte changed: its entry is big-endian, so l1 + 7 holds bits 0-7
    std::uint8_t bit;
  } cases[] = {
      {"an L1 entry with a low bit set", l1 + 7, 0x02},
      {"an L1 entry off a cluster's boundary", l1 + 6, 0x02},
      {"an L2 entry with a low bit set, its cluster off the boundary", l2 + 6, 0x01},
      {"an L2 entry with a reserved high bit set", l2 + 0, 0x01},
      {"an L2 entry off a cluster's boundary", l2 + 6, 0x04},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> damaged = sound;
    // The bit was clear in the sound image, so each case differs from it by exactly one bit.
    damaged[c.at] |= c.bit;
    EXPECT_EQ(damage_of(damaged), "a damaged QCOW image") << c.name;
  }
}

}  // namespace
}  // namespace vux
